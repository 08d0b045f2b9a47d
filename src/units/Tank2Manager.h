#pragma once
// Sits on each tank of mission 6's convoy; sets isDead when the tank is destroyed.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace units {

class Tank2Manager : public platform::Component {
public:
    static constexpr const char* typeName = "Tank2Manager";
    static void reflect(platform::TypeBuilder<Tank2Manager>& t);

    bool isDead = false; // destroyed: the mission-end check counts it as gone
};

} // namespace units
