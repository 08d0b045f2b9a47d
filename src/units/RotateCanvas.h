#pragma once
// A sign turning slowly about its own vertical axis (to the left), every frame at the frame's game time.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace units {

class RotateCanvas : public platform::Component {
public:
    static constexpr const char* typeName = "RotateCanvas";
    static void reflect(platform::TypeBuilder<RotateCanvas>& t);

    static constexpr float kDegreesPerSecond = -10.0f;

    void update() override;
};

} // namespace units
