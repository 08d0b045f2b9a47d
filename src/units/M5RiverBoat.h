#pragma once
// Sits on mission 5's river boat; the boat's own behaviour sets isDead when it sinks.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace units {

class M5RiverBoat : public platform::Component {
public:
    static constexpr const char* typeName = "M5RiverBoat";
    static void reflect(platform::TypeBuilder<M5RiverBoat>& t);

    bool isDead = false; // destroyed: the mission-end check counts it as gone
};

} // namespace units
