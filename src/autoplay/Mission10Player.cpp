#include "autoplay/Mission10Player.h"

#include "autoplay/Pilot.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <cmath>
#include <limits>

namespace autoplay {

namespace {

constexpr const char* kCoordinates = "Coordinate Enemy Base";
constexpr const char* kRunway = "vzletka";
constexpr float kPastRunway = 10.0f; // m flown on past the runway's middle line
constexpr float kDetours[] = {0.0f, 10.0f, -10.0f, 20.0f, -20.0f, 35.0f, -35.0f, 50.0f, -50.0f};
constexpr float kShorter[] = {1.0f, 0.6f, 0.3f}; // shares of the full move tried when it is blocked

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
                   const std::function<bool(const glm::vec3&, const glm::vec3&)>& clear) {
    const float want = wrapDegrees(bearing(from, to) - heading);
    const float wheel = Pilot::turnFor(Pilot::kRotateMax);
    if (std::abs(want) > wheel)
        return {std::copysign(Pilot::kRotateMax, want), 0.0f}; // round first: a standing turn
    const float full = Pilot::thrustFor(groundDistance(from, to) + beyond);
    Steer best{Pilot::rotateFor(want) + 0.0f, 0.0f}; // + 0: no "-0" on the slider
    float left = groundDistance(from, to);
    for (const float detour : kDetours) {
        if (std::abs(want + detour) > wheel)
            continue;
        const float rotate = Pilot::rotateFor(want + detour) + 0.0f;
        for (const float share : kShorter) {
            const float thrust = std::round(full * share);
            const glm::vec3 end = flown(from, heading, rotate, thrust);
            if (!clear(from, end))
                continue;
            if (const float d = groundDistance(end, to); d < left - 1.0f) {
                left = d;
                best = {rotate, thrust};
            }
            break; // a longer clear flight beats a shorter one on the same line
        }
    }
    return best;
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
        to = {runway->x, plane->transform().position().y, runway->z};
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
    const platform::SceneObject* self = plane.get();
    const Steer s = steerTowards(
        plane->transform().position(), headingOf(*plane), to, beyond,
        [&](const glm::vec3& from, const glm::vec3& end) { return Pilot::clearPath(eyes, from, end, self); });
    return Move{plane->name(), Weapon::None, s.rotate, Weapon::None, s.thrust};
}

bool Mission10Player::play(const Eyes& eyes, Hands& hands) {
    return Dogfight::closePrompts(eyes, hands) || dogfight_.guard(eyes, hands) ||
           MissionPlayer::play(eyes, hands);
}

} // namespace autoplay
