#include "autoplay/TargetPlayer.h"

#include "autoplay/Pilot.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <limits>

namespace autoplay {

ObjectRef TargetPlayer::chooseTarget(const Eyes& eyes, ObjectRef& plane) const {
    ObjectRef best;
    float nearest = std::numeric_limits<float>::max();
    for (const ObjectRef& p : eyes.playerPlanes())
        for (const ObjectRef& t : eyes.targets()) {
            const float d = groundDistance(p->transform().position(), t->transform().position());
            if (d < nearest) {
                nearest = d;
                best = t;
                plane = p;
            }
        }
    return best;
}

Move TargetPlayer::moveAgainst(const Eyes&, const platform::SceneObject& plane,
                               const platform::SceneObject& target) const {
    Move m;
    m.plane = plane.name();
    const glm::vec3 at = target.transform().position();
    const float distance = groundDistance(plane.transform().position(), at);
    if (distance <= bombRadius) {
        m.fireFirst = Weapon::Bomb;
        return m;
    }
    m.rotate = Pilot::rotateTowards(plane, at);
    // A target behind the plane's reach of turn: turn as far as the wheel goes, fly a little.
    const float left = std::abs(wrapDegrees(bearing(plane.transform().position(), at) - headingOf(plane))) -
                       std::abs(Pilot::turnFor(m.rotate));
    m.thrust = left > 5.0f ? Pilot::thrustFor(10.0f) : Pilot::thrustFor(distance);
    return m;
}

std::optional<Move> TargetPlayer::planMove(const Eyes& eyes) {
    ObjectRef plane;
    const ObjectRef target = chooseTarget(eyes, plane);
    if (!target || !plane)
        return std::nullopt;
    return moveAgainst(eyes, *plane, *target);
}

} // namespace autoplay
