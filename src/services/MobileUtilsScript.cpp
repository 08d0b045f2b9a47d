#include "services/MobileUtilsScript.h"

#include "platform/Engine.h"

#include <cmath>
#include <fmt/format.h>

namespace services {

int MobileUtilsScript::framesPerSecond(std::uint64_t frames, double realSeconds) {
    if (!(realSeconds > 0))
        return 0;
    const float value = static_cast<float>(frames) / static_cast<float>(realSeconds);
    // nearbyint rounds a half to the even integer in the default rounding mode.
    return std::isfinite(value) && value < 1e9f ? static_cast<int>(std::nearbyint(value)) : 0;
}

void MobileUtilsScript::start() {
    startRoutine(measure());
}

platform::Routine MobileUtilsScript::measure() {
    for (;;) {
        const platform::Time& time = engine().time();
        const std::uint64_t frames = time.frameCount;
        const double realTime = time.unscaledTime;
        // A period of zero (or a bad value from a scene) would spin: wait at least a frame.
        if (std::isfinite(frequency) && frequency > 0)
            co_await platform::wait(frequency);
        else
            co_await platform::nextFrame();
        const platform::Time& after = engine().time();
        fps = fmt::format("{}", framesPerSecond(after.frameCount - frames, after.unscaledTime - realTime));
        if (fpsText)
            fpsText->text = fps;
    }
}

} // namespace services
