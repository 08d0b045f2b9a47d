/*
 * Hands the component's first update to Loader and ignores the later ones.
 */
#include "frontend/LoaderCallback.h"

#include "frontend/Loader.h"

namespace frontend {

void LoaderCallback::update() {
    if (!isFirstUpdate)
        return;
    isFirstUpdate = false;
    Loader::LoaderCallback(engine());
}

} // namespace frontend
