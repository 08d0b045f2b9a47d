#include "autoplay/Mission10Player.h"

#include "autoplay/Pilot.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <spdlog/spdlog.h>
#include <string>

namespace autoplay {

namespace {

constexpr const char* kCoordinates = "Coordinate Enemy Base";
constexpr const char* kRunway = "vzletka";
constexpr float kPastRunway = 10.0f; // m flown on past the runway's middle line
constexpr float kDetours[] = {0.0f, 10.0f, -10.0f, 20.0f, -20.0f, 35.0f, -35.0f, 50.0f, -50.0f};
constexpr float kRiskMetres = 150.0f;             // what a sure rocket at the carrier is worth avoiding
constexpr float kLanes[] = {0.0f, 70.0f, -70.0f}; // m off the runway's middle, in turn by try
constexpr float kHoldAbove = 0.3f;                // odds of a rocket above which the carrier waits a turn
constexpr int kMaxHolds = 3;                      // turns in a row it waits at most
constexpr float kShorter[] = {1.0f, 0.6f, 0.3f};  // shares of the full move tried

glm::vec3 flown(const glm::vec3& from, float heading, float rotate, float thrust) {
    const float h = glm::radians(heading + Pilot::turnFor(rotate));
    return from + glm::vec3(std::sin(h), 0.0f, std::cos(h)) * Pilot::reachFor(thrust);
}

// The plane carrying the coordinates, or none.
ObjectRef carrierOf(const Eyes& eyes, const platform::SceneObject& coordinates) {
    const platform::Transform* parent = coordinates.transform().parent();
    for (const ObjectRef& plane : eyes.playerPlanes())
        if (parent == &plane->transform())
            return plane;
    return {};
}

} // namespace

Steer steerTowards(const glm::vec3& from, float heading, const glm::vec3& to, float beyond,
                   const std::function<bool(const glm::vec3&, const glm::vec3&)>& clear,
                   const std::function<float(const glm::vec3&, const glm::vec3&)>& risk) {
    const float want = wrapDegrees(bearing(from, to) - heading);
    const float wheel = Pilot::turnFor(Pilot::kRotateMax);
    if (std::abs(want) > wheel)
        return {std::copysign(Pilot::kRotateMax, want), 0.0f}; // round first: a standing turn
    const float distance = groundDistance(from, to);
    const float full = Pilot::thrustFor(distance + beyond);
    // Where the move should end: `beyond` past the point, on the line to it.
    const glm::vec3 goal = distance > 1e-3f ? to + (to - from) * (beyond / distance) : to;
    Steer best{Pilot::rotateFor(want) + 0.0f, 0.0f}; // + 0: no "-0" on the slider
    float left = groundDistance(from, goal) - 1.0f;
    for (const float detour : kDetours) {
        if (std::abs(want + detour) > wheel)
            continue;
        const float rotate = Pilot::rotateFor(want + detour) + 0.0f;
        for (const float share : kShorter) {
            const float thrust = std::round(full * share);
            const glm::vec3 end = flown(from, heading, rotate, thrust);
            if (!clear(from, end))
                continue;
            if (const float d = groundDistance(end, goal) + (risk ? risk(from, end) : 0.0f); d < left) {
                left = d;
                best = {rotate, thrust};
            }
        }
    }
    return best;
}

Mission10Player::Mission10Player() {
    // A try that went wrong is not flown the same way again: each one takes another lane home
    // onto the long runway, so the jets meet the carrier elsewhere.
    static int tries = 0;
    lane_ = kLanes[static_cast<std::size_t>(tries++) % std::size(kLanes)];
}

Ammo Mission10Player::needs() const {
    Ammo a;
    a.heatTraps = 5; // the two jet groups come at the carrier all the way home
    return a;
}

std::optional<Move> Mission10Player::planMove(const Eyes& eyes) {
    const ObjectRef coordinates = eyes.find(kCoordinates);
    const std::optional<glm::vec3> runway = eyes.position(kRunway);
    if (!coordinates || !runway)
        return std::nullopt;
    ObjectRef plane = carrierOf(eyes, *coordinates);
    glm::vec3 to = coordinates->transform().position();
    float beyond = 0.0f;
    if (plane) {
        to = {runway->x, plane->transform().position().y, runway->z + lane_};
        beyond = kPastRunway;
    } else {
        float nearest = std::numeric_limits<float>::max();
        for (const ObjectRef& p : eyes.playerPlanes())
            if (const float d = groundDistance(p->transform().position(), to); d < nearest) {
                nearest = d;
                plane = p;
            }
    }
    if (!plane)
        return std::nullopt;
    const platform::SceneObject& self = *plane;
    const glm::vec3 from = self.transform().position();
    const auto clear = [&](const glm::vec3& a, const glm::vec3& b) {
        return Pilot::clearPath(eyes, a, b, &self);
    };
    // A flight that lays its trail where a jet will fly next costs as much as this many metres.
    const auto risk = [&](const glm::vec3& a, const glm::vec3& b) {
        return kRiskMetres * dogfight_.danger(eyes, self, a, b, Pilot::thrustFor(groundDistance(a, b)));
    };
    // When every way on is too likely to draw a rocket the carrier waits, turning on the spot: a
    // move that short holds the jets to a crawl too, until one of them has turned away. Only for a
    // few turns, though: held still, they may never turn away.
    const bool mayWait = holds_ < kMaxHolds;
    Steer s =
        steerTowards(from, headingOf(self), to, beyond, clear,
                     mayWait ? std::function<float(const glm::vec3&, const glm::vec3&)>(risk) : nullptr);
    const float danger =
        dogfight_.danger(eyes, self, from, Pilot::landing(self, s.rotate, s.thrust), s.thrust);
    if (mayWait && danger > kHoldAbove)
        s.thrust = 0.0f;
    holds_ = s.thrust > 0.0f ? 0 : holds_ + 1;
    spdlog::debug("AUTOPLAY: {} carries on: turns {} and flies {}, danger {:.2f}", self.name(), s.rotate,
                  s.thrust, danger);
    return Move{self.name(), Weapon::None, s.rotate, Weapon::None, s.thrust};
}

bool Mission10Player::play(const Eyes& eyes, Hands& hands) {
    return Dogfight::closePrompts(eyes, hands) || dogfight_.guard(eyes, hands) ||
           MissionPlayer::play(eyes, hands);
}

} // namespace autoplay
