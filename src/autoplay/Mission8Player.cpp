#include "autoplay/Mission8Player.h"

#include "autoplay/Pilot.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "progression/StoredState.h"
#include "units/M8BarrelsManager.h"

#include <limits>

namespace autoplay {

namespace {

constexpr const char* kFirstPlane = "PlayerPlane1";
constexpr float kStandOff = 25.0f;   // m short of a barrel the plane stops to shoot
constexpr float kShootRange = 40.0f; // m within which a shot at a barrel is taken
constexpr double kTrapEvery = 2.5;   // s: a rocket is gone 2 s after a trap; never two on one rocket
constexpr const char* kTrapButton = "buttonShootTeplo";

bool isBarrel(const platform::SceneObject& target) {
    return target.getComponent<units::M8BarrelsManager>() != nullptr;
}

} // namespace

glm::vec3 firingPoint(const glm::vec3& plane, const glm::vec3& target, float standOff) {
    glm::vec3 to = target - plane;
    to.y = 0.0f;
    const float d = glm::length(to);
    if (d <= standOff || d < 1e-3f)
        return {plane.x, plane.y, plane.z};
    const glm::vec3 p = plane + to * ((d - standOff) / d);
    return {p.x, plane.y, p.z};
}

Ammo Mission8Player::needs() const {
    Ammo a;
    a.bullets = 10;  // one pack: three barrels, with misses
    a.bombs = 3;     // two trucks and one miss
    a.heatTraps = 2; // the plant's planes seldom get a rocket off at the one plane: traps are dear
    return a;
}

std::optional<Move> Mission8Player::planMove(const Eyes& eyes) {
    const std::vector<ObjectRef> planes = eyes.playerPlanes();
    if (planes.empty())
        return std::nullopt;
    ObjectRef plane = planes.front();
    for (const ObjectRef& p : planes)
        if (p->name() == kFirstPlane)
            plane = p;
    // The trucks first (they stand on the road in), then the barrels; the nearest of each.
    ObjectRef target;
    float best = std::numeric_limits<float>::max();
    for (const ObjectRef& t : eyes.targets()) {
        const float d = groundDistance(plane->transform().position(), t->transform().position()) +
                        (isBarrel(*t) ? 1.0e5f : 0.0f);
        if (d < best) {
            best = d;
            target = t;
        }
    }
    if (!target)
        return std::nullopt;
    if (isBarrel(*target))
        return shootAt(eyes, *plane, *target);
    return moveAgainst(eyes, *plane, *target);
}

Move Mission8Player::shootAt(const Eyes&, const platform::SceneObject& plane,
                             const platform::SceneObject& barrel) const {
    Move m;
    m.plane = plane.name();
    const glm::vec3 from = plane.transform().position(), at = barrel.transform().position();
    if (groundDistance(from, at) <= kShootRange) {
        // Close enough: face it and fire, then stay put.
        m.rotate = Pilot::rotateTowards(plane, at);
        m.fireTurned = Weapon::Bullets;
        return m;
    }
    const glm::vec3 stop = firingPoint(from, at, kStandOff);
    m.rotate = Pilot::rotateTowards(plane, stop);
    m.thrust = Pilot::thrustFor(groundDistance(from, stop));
    return m;
}

bool Mission8Player::inEnemyTurn(const Eyes& eyes, Hands& hands) {
    const double now = eyes.sceneTime();
    if (!eyes.shown(kTrapButton) || eyes.stored(progression::kPlayerTeplo) <= 0 ||
        (trapFiredAt_ >= 0 && now - trapFiredAt_ < kTrapEvery))
        return false;
    trapFiredAt_ = now;
    hands.click(kTrapButton);
    return true;
}

} // namespace autoplay
