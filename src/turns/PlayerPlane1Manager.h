#pragma once
// Sits on each of the player's planes: what the turn and crash code know about that plane.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace turns {

class PlayerPlane1Manager : public platform::Component {
public:
    static constexpr const char* typeName = "PlayerPlane1Manager";
    static void reflect(platform::TypeBuilder<PlayerPlane1Manager>& t);

    bool planeIsCrashed = false; // crashed during its flight: it leaves no trail box
    bool isDead = false;         // out of the battle for good
};

} // namespace turns
