#pragma once
// The frame-rate meter: once per measuring period (game seconds) it writes the frames shown per real
// second into its label, so a slowed game still shows what the screen really does.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>

namespace services {

class MobileUtilsScript : public platform::Component {
public:
    static constexpr const char* typeName = "MobileUtilsScript";
    static void reflect(platform::TypeBuilder<MobileUtilsScript>& t) {
        t.field("frequency", &MobileUtilsScript::frequency)
            .field("fps", &MobileUtilsScript::fps)
            .field("fpsText", &MobileUtilsScript::fpsText);
    }

    float frequency = 1.0f;
    std::string fps;
    platform::Ref<platform::Text> fpsText;

    void start() override;

    // Frames per real second over a period, rounded to the nearest integer, a half to the even one;
    // a period without real time gives 0.
    static int framesPerSecond(std::uint64_t frames, double realSeconds);

private:
    platform::Routine measure();
};

} // namespace services
