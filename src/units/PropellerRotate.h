#pragma once
// Keeps a propeller turning about its own up axis, every frame at the frame's game time: a time scale
// of 0 holds it. The plane that carries it switches it off while that plane is frozen or wrecked.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace units {

class PropellerRotate : public platform::Component {
public:
    static constexpr const char* typeName = "PropellerRotate";
    static void reflect(platform::TypeBuilder<PropellerRotate>& t);

    static constexpr float kDegreesPerSecond = 500.0f;

    void update() override;
};

} // namespace units
