/*
 * Plans a bombing turn, then carries out the attack while the plane is in the air. Planning pairs
 * the nearest plane and target, then prefers a bomb dropped on the spot, next a flight across the
 * target, and last a flight that only gets closer. The target's name, the bomb flag and the shot
 * count are set by planning and read on the frames of the flight, so a plan has to come first. In
 * flight the bomb is tried before the gun, with at most one click a frame.
 */
#include "autoplay/TargetPlayer.h"

#include "battle/Scene1Manager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <limits>
#include <spdlog/spdlog.h>

namespace autoplay {

namespace {

// About 0.033 s: a plane doing 30 m/s moves 1 m between the click and the release.
constexpr float kClickLead = 2.0f / 60.0f; // s from the click to the bomb leaving: press and release frames
constexpr float kBombInset = 0.3f;         // m in from a target's sides a bomb in flight is aimed
constexpr float kReachSlack = 2.0f;        // m of reach kept back when deciding a target is in reach
constexpr float kFacingCone = 30.0f;       // degrees off a unit's nose a building counts as its aim
// With a full-thrust reach of 99.765 m, this comes to about 199.5 m.
constexpr float kNearUnit = 2.0f;          // flights: a unit this near is flown at, not waited for
constexpr const char* kOurBuildings = "PlayerBuilding";

} // namespace

bool TargetPlayer::hasBomb(const Eyes& eyes) {
    // The count the bomb button's label shows.
    const battle::Scene1Manager* m = eyes.director();
    return m && m->inventoryPlayerCommonBombs > 0;
}

// Compares every plane with every target by ground distance. On a tie the first pair found stays.
// With no pair at all the result is null and `plane` is left as the caller passed it.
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

// None means no bomb run is possible this turn, and the callers then fall back on flying closer.
std::optional<Move> TargetPlayer::attack(const Eyes& eyes, const platform::SceneObject& plane,
                                         const platform::SceneObject& target) const {
    if (!hasBomb(eyes))
        return std::nullopt;
    Move m;
    m.plane = plane.name();
    const glm::vec3 from = plane.transform().position();
    // Steering and thrust stay at 0 here, so once the shot is done the plane keeps its place and
    // heading.
    if (const auto below = Pilot::bombLanding(eyes, plane, from); below && Pilot::hits(target, *below)) {
        m.fireFirst = Weapon::Bomb;
        return m;
    }
    const glm::vec3 at = target.transform().position();
    const float distance = groundDistance(from, at);
    // The flight has to carry on past the target by `overshoot`, so both together must fit in
    // 99.765 - 2 = 97.765 m.
    if (distance + overshoot > Pilot::maxReach() - kReachSlack)
        return std::nullopt;
    m.rotate = Pilot::rotateTowards(plane, at);
    // The steering value is clamped to 120, a turn of 119.64 degrees, so a target 150 degrees off
    // is refused. The spare degree covers rounding to whole slider values: 45 degrees becomes
    // value 45, which turns 44.865.
    if (std::abs(wrapDegrees(bearing(from, at) - headingOf(plane))) >
        std::abs(Pilot::turnFor(m.rotate)) + 1.0f)
        return std::nullopt; // behind the steering's reach
    m.thrust = Pilot::thrustFor(distance + overshoot);
    if (!Pilot::safe(eyes, plane, {m.rotate, m.thrust}))
        return std::nullopt;
    return m;
}

// Needs no bomb and always yields a move, so a turn is not lost when the way is blocked.
Move TargetPlayer::flyTowards(const Eyes& eyes, const platform::SceneObject& plane, const glm::vec3& goal,
                              float stopShort) const {
    Move m;
    m.plane = plane.name();
    if (const auto course = Pilot::route(eyes, plane, goal, Pilot::maxReach(), stopShort)) {
        m.rotate = course->rotate;
        m.thrust = course->thrust;
    } else {
        // Boxed in on every heading the wheel reaches: turn on the spot and look again next turn.
        m.rotate = Pilot::kRotateMax;
    }
    return m;
}

Move TargetPlayer::moveAgainst(const Eyes& eyes, const platform::SceneObject& plane,
                               const platform::SceneObject& target) const {
    if (auto m = attack(eyes, plane, target))
        return *m;
    return flyTowards(eyes, plane, target.transform().position());
}

// Distance decides among the buildings in the cone, not angle: one 80 m away and 20 degrees off
// beats one 120 m away dead ahead. Null when the cone holds none.
ObjectRef TargetPlayer::facedBuilding(const Eyes& eyes, const platform::SceneObject& unit) {
    const glm::vec3 at = unit.transform().position();
    const float facing = headingOf(unit);
    ObjectRef aim;
    float nearest = std::numeric_limits<float>::max();
    for (const ObjectRef& b : eyes.engine().scene().findAllWithTag(kOurBuildings)) {
        if (!b || !b->activeInHierarchy())
            continue;
        const glm::vec3 p = b->transform().position();
        const float d = groundDistance(at, p);
        if (std::abs(wrapDegrees(bearing(at, p) - facing)) <= kFacingCone && d < nearest) {
            nearest = d;
            aim = b;
        }
    }
    return aim;
}

// Where to wait for a unit: in front of the building it faces, on the side it comes from. A unit
// facing no building is met where it stands.
glm::vec3 TargetPlayer::meetingPoint(const Eyes& eyes, const platform::SceneObject& unit) const {
    const glm::vec3 at = unit.transform().position();
    const ObjectRef aim = facedBuilding(eyes, unit);
    if (!aim)
        return at;
    const glm::vec3 building = aim->transform().position();
    const float nearest = groundDistance(at, building);
    // The building's half depth along the unit's way in, from its solid footprint.
    const glm::vec2 way = glm::normalize(glm::vec2(at.x - building.x, at.z - building.z));
    float halfDepth = 0.0f;
    // Walks out from the middle in 1 m steps and keeps the last one still on the footprint: an
    // edge at 10.4 m gives 10.
    for (float r = 0.0f; r < nearest; r += 1.0f)
        if (!Pilot::onTarget(*aim, building + glm::vec3(way.x, 0.0f, way.y) * r))
            break;
        else
            halfDepth = r;
    // The cap keeps the point from lying beyond the unit when it is already close to the building.
    const float fromMiddle = std::min(nearest, halfDepth + standOff);
    glm::vec3 meet = building + glm::vec3(way.x, 0.0f, way.y) * fromMiddle;
    meet.y = at.y;
    return meet;
}

// Without a bomb run, a unit 150 m away is flown at directly, while for one 250 m away the plane
// heads for the meeting point.
Move TargetPlayer::moveAgainstUnit(const Eyes& eyes, const platform::SceneObject& plane,
                                   const platform::SceneObject& unit) const {
    if (auto m = attack(eyes, plane, unit))
        return *m;
    const glm::vec3 from = plane.transform().position();
    const glm::vec3 at = unit.transform().position();
    if (groundDistance(from, at) <= kNearUnit * Pilot::maxReach())
        return flyTowards(eyes, plane, at);
    return flyTowards(eyes, plane, meetingPoint(eyes, unit));
}

std::optional<Move> TargetPlayer::planMove(const Eyes& eyes) {
    ObjectRef plane;
    const ObjectRef target = chooseTarget(eyes, plane);
    if (!target || !plane)
        return std::nullopt;
    // Kept as a name and looked up again on each frame of the flight, so a target that can no
    // longer be found ends the attack.
    bombTarget = target->name();
    bombed_ = false;
    shots_ = 0;
    const Move m = moveAgainst(eyes, *plane, *target);
    const glm::vec3 p = plane->transform().position(), t = target->transform().position();
    spdlog::debug(
        "AUTOPLAY: {} at ({:.1f}, {:.1f}) heading {:.1f} against {} at ({:.1f}, {:.1f}): {}rotate {}, "
        "thrust {}",
        m.plane, p.x, p.z, headingOf(*plane), bombTarget, t.x, t.z,
        m.fireFirst == Weapon::Bomb ? "bomb, " : "", m.rotate, m.thrust);
    return m;
}

bool TargetPlayer::whileFlying(const Eyes& eyes, Hands& hands) {
    if (bombTarget.empty() || !move())
        return false;
    const ObjectRef plane = eyes.find(move()->plane);
    const ObjectRef target = eyes.find(bombTarget);
    if (!plane || !target)
        return false;
    return dropBomb(eyes, hands, *plane, *target) || fireGun(eyes, hands, *plane, *target);
}

bool TargetPlayer::dropBomb(const Eyes& eyes, Hands& hands, const platform::SceneObject& plane,
                            const platform::SceneObject& target) {
    if (bombed_ || !hasBomb(eyes) || !eyes.shown(weaponButton(Weapon::Bomb)))
        return false;
    // The bomb leaves where the plane is when the press lands: a frame or two on from now. Both
    // ends of that span must lie on the target.
    const glm::vec3 now = plane.transform().position();
    glm::vec3 soon = now;
    if (const auto* body = plane.getComponent<platform::Rigidbody>())
        soon += body->velocity() * kClickLead;
    // The bomb falls straight down from a plane held still: look only when the plane is near.
    if (!Pilot::onTarget(target, now, bombRadius))
        return false;
    std::optional<glm::vec3> landing;
    // Both landings must be at least 0.3 m in from the sides, so a box 3 m wide leaves a strip of
    // 2.4 m. Without a rigidbody the two points are the same.
    for (const glm::vec3& at : {now, soon}) {
        landing = Pilot::bombLanding(eyes, plane, at);
        if (!landing || !Pilot::hits(target, *landing, kBombInset))
            return false;
    }
    spdlog::debug("AUTOPLAY: bomb at {:.3f} s: plane at ({:.2f}, {:.2f}), bomb lands at ({:.2f}, {:.2f}), "
                  "target at ({:.2f}, {:.2f})",
                  eyes.sceneTime(), now.x, now.z, landing->x, landing->z, target.transform().position().x,
                  target.transform().position().z);
    hands.click(weaponButton(Weapon::Bomb));
    // Holds back further clicks on later frames, while the plane may still be over the target,
    // until the next plan clears it.
    bombed_ = true;
    return true;
}

// Each click counts once against `burst`, and the aim is tested again before the next, so firing
// pauses when the target leaves the line of fire.
bool TargetPlayer::fireGun(const Eyes& eyes, Hands& hands, const platform::SceneObject& plane,
                           const platform::SceneObject& target) {
    const battle::Scene1Manager* m = eyes.director();
    if (!bulletsHit || shots_ >= burst || !m || m->inventoryPlayerBullets <= 0 ||
        !eyes.shown(weaponButton(Weapon::Bullets)) || !Pilot::inGunSight(eyes, plane, target))
        return false;
    hands.click(weaponButton(Weapon::Bullets));
    ++shots_;
    return true;
}

} // namespace autoplay
