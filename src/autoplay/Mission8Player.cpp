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
constexpr float kBarrelsLater = 1.0e5f; // m added to a barrel's distance: every truck comes first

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
    std::optional<Move> m = TargetPlayer::planMove(eyes);
    // Bombs are for the trucks: no bomb goes on the way to a barrel.
    if (const ObjectRef target = eyes.find(bombTarget); target && isBarrel(*target))
        bombTarget.clear();
    return m;
}

ObjectRef Mission8Player::chooseTarget(const Eyes& eyes, ObjectRef& plane) const {
    const std::vector<ObjectRef> planes = eyes.playerPlanes();
    if (planes.empty())
        return {};
    plane = planes.front();
    for (const ObjectRef& p : planes)
        if (p->name() == kFirstPlane)
            plane = p;
    ObjectRef target;
    float best = std::numeric_limits<float>::max();
    for (const ObjectRef& t : eyes.targets()) {
        const float d = groundDistance(plane->transform().position(), t->transform().position()) +
                        (isBarrel(*t) ? kBarrelsLater : 0.0f);
        if (d < best) {
            best = d;
            target = t;
        }
    }
    return target;
}

Move Mission8Player::moveAgainst(const Eyes& eyes, const platform::SceneObject& plane,
                                 const platform::SceneObject& target) const {
    return isBarrel(target) ? shootAt(eyes, plane, target) : TargetPlayer::moveAgainst(eyes, plane, target);
}

Move Mission8Player::shootAt(const Eyes& eyes, const platform::SceneObject& plane,
                             const platform::SceneObject& barrel) const {
    const glm::vec3 from = plane.transform().position(), at = barrel.transform().position();
    if (groundDistance(from, at) > kShootRange)
        return flyTowards(eyes, plane, firingPoint(from, at, kStandOff));
    // Close enough: face it and fire, then stay put.
    Move m;
    m.plane = plane.name();
    m.rotate = Pilot::rotateTowards(plane, at);
    m.fireTurned = Weapon::Bullets;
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
