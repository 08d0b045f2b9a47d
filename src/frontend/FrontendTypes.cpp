// Registration of the front end's component types; the game calls it once with the others.

#include "frontend/FrontendTypes.h"

#include "frontend/AudioManager.h"
#include "frontend/translateLevel1.h"
#include "platform/Reflection.h"

namespace frontend {

void registerFrontendTypes() {
    platform::Registry::instance().add<AudioManager>();
    platform::Registry::instance().add<translateLevel1>();
}

} // namespace frontend
