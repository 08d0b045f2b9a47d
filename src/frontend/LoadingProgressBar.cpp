/*
 * Reads Loader's progress once a frame, so the bar's fill and the value recorded for the report
 * are the same number; a missing Image stops only the drawing.
 */
#include "frontend/LoadingProgressBar.h"

#include "frontend/Loader.h"

#include <spdlog/spdlog.h>

namespace frontend {

void LoadingProgressBar::awake() {
    image = platform::Ref<platform::Image>(getComponent<platform::Image>());
    if (!image)
        spdlog::warn("LOADER: the progress bar '{}' has no Image", name());
}

void LoadingProgressBar::update() {
    const float progress = Loader::GetLoadingProgress();
    if (image)
        image->setFillAmount(progress);
    Loader::noteShownProgress(progress);
}

} // namespace frontend
