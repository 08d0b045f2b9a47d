#include "autoplay/Mission6Player.h"

#include "autoplay/Pilot.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <spdlog/spdlog.h>

namespace autoplay {

namespace {

constexpr float kOnRoad = 1.4f;          // m off the tank's line that a bomb still hits
constexpr float kEarly = 1.5f;           // m a bomb may land ahead of the tank's middle
constexpr float kLate = 1.5f;            // m it may land behind it
constexpr float kLeadSeconds = 8.0f;     // s of waiting planned in front of a tank
constexpr float kLeadMetres = 6.0f;      // m ahead of the tank at the least
constexpr double kTrackSeconds = 2.0;    // s between the samples that give a tank's speed
constexpr float kWreckClear = 6.0f;      // m from a wreck that a bomb may fall on it instead
constexpr float kUrgentSeconds = 150.0f; // s before the leading tank reaches the tunnel: bomb now

glm::vec2 ground(const glm::vec3& p) {
    return {p.x, p.z};
}

// s a plane takes over a flight of that many metres (measured: 5 m in 1.5 s, 99 m in 9.3 s).
float flightSeconds(float metres) {
    return 1.4f + 0.08f * metres;
}

} // namespace

Ammo Mission6Player::needs() const {
    Ammo a;
    a.bombs = 5;
    a.heatTraps = 1;
    return a;
}

Mission6Player::Bombing Mission6Player::bombing(const glm::vec3& plane, const glm::vec3& tank,
                                                const glm::vec3& velocity) {
    const glm::vec2 v = ground(velocity);
    const float speed = glm::length(v);
    const glm::vec2 rel = ground(plane) - ground(tank);
    if (speed < 0.05f) // standing still: right over it or go there
        return glm::length(rel) <= kOnRoad ? Bombing::Drop : Bombing::Move;
    const glm::vec2 dir = v / speed;
    const float ahead = glm::dot(rel, dir);
    const float across = std::abs(rel.x * dir.y - rel.y * dir.x);
    if (across > kOnRoad)
        return Bombing::Move;
    // Where the tank's middle is, relative to the point under the plane, when the bomb lands.
    const float left = ahead - speed * (kFallSeconds + kReleaseSeconds);
    if (left > kEarly)
        return Bombing::Wait;
    return left >= -kLate ? Bombing::Drop : Bombing::Move;
}

glm::vec3 Mission6Player::ambush(const glm::vec3& tank, const glm::vec3& velocity, float metres) {
    const float speed = glm::length(ground(velocity));
    if (speed < 0.05f)
        return tank;
    const glm::vec3 dir = glm::vec3(velocity.x, 0.0f, velocity.z) / speed;
    return tank + dir * std::max(kLeadMetres, speed * (flightSeconds(metres) + kLeadSeconds));
}

bool Mission6Player::play(const Eyes& eyes, Hands& hands) {
    watchTanks(eyes);
    // Looked at on every frame of the enemy's turn, not only when the common turn asks.
    if (Dogfight::closePrompts(eyes, hands) || dogfight_.guard(eyes, hands))
        return true;
    return MissionPlayer::play(eyes, hands);
}

void Mission6Player::watchTanks(const Eyes& eyes) {
    const double now = eyes.sceneTime();
    for (const ObjectRef& t : tanks(eyes)) {
        const glm::vec3 p = t->transform().position();
        auto [it, fresh] = tracks_.try_emplace(t->name());
        Track& k = it->second;
        if (fresh) {
            k.since = now;
            k.from = p;
        }
        k.at = now;
        k.position = p;
        if (now - k.since >= kTrackSeconds) {
            k.velocity = (p - k.from) / static_cast<float>(now - k.since);
            k.measured = true;
            k.since = now;
            k.from = p;
        }
    }
}

std::vector<ObjectRef> Mission6Player::tanks(const Eyes& eyes) const {
    std::vector<ObjectRef> out;
    for (const ObjectRef& t : eyes.targets())
        if (t->name().find("Tank") != std::string::npos)
            out.push_back(t);
    return out;
}

std::optional<Move> Mission6Player::planMove(const Eyes& eyes) {
    const std::vector<ObjectRef> planes = eyes.playerPlanes();
    if (planes.empty())
        return std::nullopt;
    // How soon the leading tank reaches the tunnel at its speed.
    float soonest = std::numeric_limits<float>::max();
    if (const auto tunnel = eyes.position("M6Tunnel"))
        for (const ObjectRef& t : tanks(eyes)) {
            const Track& k = tracks_[t->name()];
            const float speed = glm::length(ground(k.velocity));
            if (speed > 0.05f)
                soonest = std::min(soonest, groundDistance(k.position, *tunnel) / speed);
        }
    if (!eyes.enemyPlanes().empty() && soonest > kUrgentSeconds)
        if (auto m = dogfight_.plan(eyes, planes))
            return m;
    if (auto m = againstTanks(eyes))
        return m;
    if (!eyes.enemyPlanes().empty())
        return dogfight_.plan(eyes, planes);
    return std::nullopt;
}

std::optional<Move> Mission6Player::againstTanks(const Eyes& eyes) {
    const auto tunnel = eyes.position("M6Tunnel");
    // The tank nearest the tunnel goes first; the others follow it down the same road.
    ObjectRef lead;
    float nearest = std::numeric_limits<float>::max();
    for (const ObjectRef& t : tanks(eyes)) {
        const float d = tunnel ? groundDistance(t->transform().position(), *tunnel) : 0.0f;
        if (!lead || d < nearest) {
            nearest = d;
            lead = t;
        }
    }
    if (!lead || eyes.stored("playerCommonBombs") <= 0)
        return std::nullopt;
    const Track& k = tracks_[lead->name()];
    if (!k.measured)
        return std::nullopt; // not watched long enough to know its speed
    const glm::vec3 tank = lead->transform().position();
    // A burning wreck on the road takes a bomb meant for the tank driving past it.
    std::vector<glm::vec3> wrecks;
    const std::vector<ObjectRef> standing = tanks(eyes);
    for (const char* name : {"M6enemyTank1", "M6enemyTank2", "M6enemyTank3"})
        if (const ObjectRef t = eyes.find(name))
            if (std::find(standing.begin(), standing.end(), t) == standing.end())
                wrecks.push_back(t->transform().position());
    auto nearWreck = [&](const glm::vec3& p) {
        return std::any_of(wrecks.begin(), wrecks.end(),
                           [&](const glm::vec3& w) { return groundDistance(w, p) < kWreckClear; });
    };
    auto spot = [&](const glm::vec3& from) {
        glm::vec3 point = ambush(tank, k.velocity, groundDistance(from, tank));
        const float speed = glm::length(ground(k.velocity));
        for (int i = 0; i < 4 && nearWreck(point) && speed > 0.05f; ++i)
            point += glm::vec3(k.velocity.x, 0.0f, k.velocity.z) / speed * kWreckClear;
        point.y = from.y;
        return point;
    };
    // The plane that is on the road ahead of it drops or waits; else the nearer one goes there.
    ObjectRef mover;
    float best = std::numeric_limits<float>::max();
    for (const ObjectRef& p : eyes.playerPlanes()) {
        const glm::vec3 at = p->transform().position();
        switch (nearWreck(at) ? Bombing::Move : bombing(at, tank, k.velocity)) {
        case Bombing::Drop: {
            spdlog::debug(
                "AUTOPLAY: {} at ({:.1f}, {:.1f}) bombs {} at ({:.1f}, {:.1f}) driving ({:.2f}, {:.2f})",
                p->name(), at.x, at.z, lead->name(), tank.x, tank.z, k.velocity.x, k.velocity.z);
            Move m;
            m.plane = p->name();
            m.fireFirst = Weapon::Bomb; // then stay put over the road for the next tank
            return m;
        }
        case Bombing::Wait:
            return std::nullopt;
        case Bombing::Move:
            break;
        }
        const float d = groundDistance(at, spot(at));
        if (d < best) {
            best = d;
            mover = p;
        }
    }
    if (!mover)
        return std::nullopt;
    return dogfight_.toward(eyes, *mover, spot(mover->transform().position()));
}

bool Mission6Player::whileFlying(const Eyes& eyes, Hands& hands) {
    return Dogfight::closePrompts(eyes, hands);
}

bool Mission6Player::inEnemyTurn(const Eyes& eyes, Hands& hands) {
    return dogfight_.guard(eyes, hands);
}

} // namespace autoplay
