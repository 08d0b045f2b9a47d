#pragma once
// The steering wheel picture of the control panel: it turns with the rotation slider, so the player
// sees which way and how hard the plane will turn before letting go. Clockwise for a turn to the
// right, by degreesPerUnit for each unit of the slider's value.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/ui/Slider.h"

namespace turns {

class ShturvalRotate : public platform::Component {
public:
    static constexpr const char* typeName = "ShturvalRotate";
    static void reflect(platform::TypeBuilder<ShturvalRotate>& t);

    platform::Ref<platform::Slider> slider; // the rotation slider whose value the wheel shows
    float degreesPerUnit = 1.0f;            // wheel degrees per unit of the slider's value

    // The wheel's angle on screen, degrees clockwise.
    float wheelDegrees() const;
    void update() override;
};

} // namespace turns
