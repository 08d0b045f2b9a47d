#pragma once
// Sits on each truck of mission 8; sets isDead when the truck is destroyed.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace units {

class M8TruckManager : public platform::Component {
public:
    static constexpr const char* typeName = "M8TruckManager";
    static void reflect(platform::TypeBuilder<M8TruckManager>& t);

    bool isDead = false; // destroyed: the mission-end check counts it as gone
};

} // namespace units
