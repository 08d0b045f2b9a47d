#pragma once
// A radar antenna sweeping about its own forward axis, every frame at the frame's game time.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace units {

class RotateAntenna : public platform::Component {
public:
    static constexpr const char* typeName = "RotateAntenna";
    static void reflect(platform::TypeBuilder<RotateAntenna>& t);

    static constexpr float kDegreesPerSecond = 40.0f;

    void update() override;
};

} // namespace units
