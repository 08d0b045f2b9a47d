#pragma once
// The player's turn: the handlers of states 108 to 122 and the trail box a flight leaves.

#include "platform/physics/BoxCollider.h"

namespace platform {
class SceneObject;
}

namespace battle {
class DispatchTable;
}

namespace turns {

// Fills the director's slots for the player's turn.
void registerPlayerTurnHandlers(battle::DispatchTable& table);

// The trigger box over a flight of `length` metres: from the plane's pivot backwards, 3 m wide and
// 10 m high in the plane's own frame.
platform::BoxCollider& addTrailBox(platform::SceneObject& plane, float length);

} // namespace turns
