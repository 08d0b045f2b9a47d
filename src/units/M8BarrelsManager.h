#pragma once
// Sits on each fuel barrel of mission 8; sets isDead when the barrel is blown up.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace units {

class M8BarrelsManager : public platform::Component {
public:
    static constexpr const char* typeName = "M8BarrelsManager";
    static void reflect(platform::TypeBuilder<M8BarrelsManager>& t);

    bool isDead = false; // destroyed: the mission-end check counts it as gone
};

} // namespace units
