#include "autoplay/Mission5Player.h"

#include "autoplay/Pilot.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <cmath>

namespace autoplay {

namespace {

// Half the reach of the boat's gun (its trigger volume) on each side, as its first bursts show.
constexpr glm::vec2 kBoatGunReach{65.0f, 85.0f};
constexpr double kStoneFall = 6.0; // s the stone takes to come down on the boat
constexpr float kStaging = 30.0f;  // m further out than the shot, to turn onto the line

} // namespace

Ammo Mission5Player::needs() const {
    Ammo a;
    a.bullets = 10;
    a.heatTraps = 1;
    return a;
}

Mission5Player::Shot Mission5Player::shotAt(const glm::vec3& plane, float heading, const glm::vec3& barrel) {
    Shot s;
    const float distance = groundDistance(plane, barrel);
    const float turn = wrapDegrees(bearing(plane, barrel) - heading);
    s.rotate = Pilot::rotateFor(turn);
    if (std::abs(turn) > std::abs(Pilot::turnFor(s.rotate)) + 1.0f) {
        // Further round than the wheel turns: turn as far as it goes and edge on, to face it next.
        s.thrust = Pilot::thrustFor(3.0f);
        return s;
    }
    if (std::abs(distance - kShotRange) <= kShotSlack) {
        s.shoot = true;
        return s;
    }
    s.thrust = Pilot::thrustFor(distance - kShotRange);
    return s;
}

bool Mission5Player::play(const Eyes& eyes, Hands& hands) {
    // Looked at on every frame of the enemy's turn, not only when the common turn asks.
    if (Dogfight::closePrompts(eyes, hands) || dogfight_.guard(eyes, hands))
        return true;
    if (!boatSeen_)
        if (const auto boat = eyes.position("M5enemyBoat")) {
            KeepOut gun;
            gun.min = glm::vec2(boat->x, boat->z) - kBoatGunReach;
            gun.max = glm::vec2(boat->x, boat->z) + kBoatGunReach;
            dogfight_.keepOut.push_back(gun);
            boatSeen_ = true;
        }
    // After the burst, give the stone time to fall before the turn goes on.
    if (eyes.state() == "PLAYER_SLIDERMOVE_MOVE_Begin" && move() && move()->fireTurned == Weapon::Bullets)
        shotAt_ = eyes.sceneTime();
    else if (eyes.state() == "PLAYER_SLIDERMOVE_MOVE_Begin" && eyes.sceneTime() - shotAt_ < kStoneFall)
        return true;
    return MissionPlayer::play(eyes, hands);
}

std::optional<Move> Mission5Player::planMove(const Eyes& eyes) {
    const std::vector<ObjectRef> planes = eyes.playerPlanes();
    if (planes.empty())
        return std::nullopt;
    // The first plane alone keeps the bonus; the second only takes over when it is lost.
    ObjectRef plane = planes.front();
    for (const ObjectRef& p : planes)
        if (p->name() == "PlayerPlane1")
            plane = p;
    if (!eyes.enemyPlanes().empty()) {
        if (auto m = dogfight_.plan(eyes, {plane}))
            return m;
    } else if (auto m = againstBarrel(eyes, *plane)) {
        return m;
    }
    Move hold;
    hold.plane = plane->name();
    hold.thrust = dogfight_.heldThrust;
    return hold;
}

std::optional<Move> Mission5Player::againstBarrel(const Eyes& eyes,
                                                  const platform::SceneObject& plane) const {
    const auto barrel = eyes.position("M5barrel");
    if (!barrel || eyes.stored("playerBullets") <= 0)
        return std::nullopt;
    const glm::vec3 from = plane.transform().position();
    const glm::vec3 target(barrel->x, from.y, barrel->z);
    const Shot shot = shotAt(from, headingOf(plane), target);
    Move m;
    m.plane = plane.name();
    m.rotate = shot.rotate;
    if (shot.shoot) {
        m.fireTurned = Weapon::Bullets;
        return m;
    }
    // Straight at it when the line is clear; otherwise first to a point out on a clear line.
    m.thrust = shot.thrust;
    const glm::vec3 stop = Pilot::landing(plane, m.rotate, m.thrust);
    // The gun fires at a plane that comes in; one flying through is seldom hit, one stopping is.
    auto outside = [&](const glm::vec3& a, const glm::vec3& b) {
        for (const KeepOut& k : dogfight_.keepOut)
            if (k.contains(a) || k.contains(b))
                return false;
        return true;
    };
    if (groundDistance(from, stop) <= Pilot::maxReach() && outside(stop, stop) &&
        Dogfight::clear(eyes, from, stop, plane))
        return m;
    std::optional<glm::vec3> best;
    for (float around = 0.0f; around < 360.0f; around += 15.0f) {
        const float a = glm::radians(around);
        const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
        const glm::vec3 spot = target + dir * kShotRange;
        const glm::vec3 staging = target + dir * (kShotRange + kStaging);
        if (!outside(staging, spot) || !Dogfight::clear(eyes, staging, spot, plane))
            continue;
        if (!best || groundDistance(from, staging) < groundDistance(from, *best))
            best = staging;
    }
    if (!best)
        return std::nullopt;
    return dogfight_.toward(eyes, plane, *best);
}

bool Mission5Player::whileFlying(const Eyes& eyes, Hands& hands) {
    return Dogfight::closePrompts(eyes, hands);
}

bool Mission5Player::inEnemyTurn(const Eyes& eyes, Hands& hands) {
    return dogfight_.guard(eyes, hands);
}

} // namespace autoplay
