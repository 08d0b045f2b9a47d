#pragma once
// Crashes and plane pauses: the handlers of states 130 to 135, and the small pieces the two plane
// components share for their contacts and the fire on the wreck.

#include "platform/Object.h"

#include <string>
#include <string_view>

namespace platform {
class SceneObject;
class BoxCollider;
} // namespace platform

namespace battle {
class DispatchTable;
class Scene1Manager;
} // namespace battle

namespace turns {

// Fills the director's slots for the crash states.
void registerCrashHandlers(battle::DispatchTable& table);

// A copy of an explosion template at the plane, playing, removed after a while. Nothing for none.
void explodeAt(const platform::Ref<platform::SceneObject>& explosionTemplate, platform::SceneObject& plane);

// Once the wreck is on the ground and has come to rest, the trailing flame gives way to a small
// fire burning upwards. Returns the new value of the one-shot guard.
bool lightFireWhenSettled(platform::SceneObject& plane, bool onGround, bool fireLit);

// The plane's trail box: its second box collider, unless that is already on its way out.
platform::BoxCollider* trailBoxOf(platform::SceneObject& plane);
// Destroys the plane's trail box if it has one.
void destroyTrailBox(platform::SceneObject& plane);

// A plane's trail box was entered by `intruder`, the opponent's plane flying this turn: the
// intruder freezes (through `pause`) and a copy of `rocketTemplate` starts from it towards `plane`.
// Nothing when the intruder is not the opponent's flying plane or the trail box is used up.
void launchRocketFromTrail(platform::SceneObject& plane, platform::SceneObject& intruder,
                           const platform::Ref<platform::SceneObject>& activeOpponent,
                           const platform::Ref<platform::SceneObject>& rocketTemplate,
                           std::string_view logLine, void (*pause)(battle::Scene1Manager&),
                           battle::Scene1Manager& director);

} // namespace turns
