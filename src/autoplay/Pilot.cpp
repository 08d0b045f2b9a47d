#include "autoplay/Pilot.h"

#include "battle/Scene1Manager.h"
#include "game/SceneSteps.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/camera/Ray.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "turns/BombAim.h"
#include "turns/Bullet.h"
#include "turns/ScrollAndPinch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <spdlog/spdlog.h>

namespace autoplay {

namespace {

// Measured on the player's plane: values 10, 40, 90 and -60 turned it by 99.7 % of the value in
// degrees; thrusts 50 and 150 flew it 24.77 m and 74.77 m.
constexpr float kDegreesPerRotate = 0.997f;
constexpr float kMetresPerThrust = 0.5f;
constexpr float kThrustLoss = 0.235f; // m the plane falls short of half the thrust

constexpr float kFlightOvershoot = 4.0f;  // m checked past a flight's end: the model is good to about 1 m
constexpr float kWaypointStep = 10.0f;    // degrees between the headings tried around an obstacle
constexpr float kMinLeg = 15.0f;          // m: a detour shorter than this gains nothing
constexpr float kBombFallSeconds = 12.0f; // as far as the bomb sight looks
// What a player sees of the bullets: they leave the muzzle with the gun's kick on top of their own
// speed and vanish after half a second.
constexpr float kBulletKick = 20.0f;   // N s
constexpr float kBulletLife = 0.5f;    // s
constexpr float kBellyDepth = 1.0f;    // m below the plane's middle a path is checked
constexpr float kSurfaceSlack = 0.05f; // m: a point found on a surface lies this close to its box
constexpr float kGunSightSlack = 1.0f; // m beside the target a bullet still meets it

// The world-space box of an object's solid colliders (none: a point at its position).
platform::Bounds solidBounds(const platform::SceneObject& o) {
    bool any = false;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (const platform::Collider* c : o.getComponentsInChildren<platform::Collider>()) {
        if (c->isTrigger() || !c->enabled())
            continue;
        const platform::Bounds b = c->bounds();
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    if (!any)
        return {o.transform().position(), glm::vec3(0.0f)};
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

} // namespace

float Pilot::turnFor(float rotate) {
    return rotate * kDegreesPerRotate;
}

float Pilot::rotateFor(float degrees) {
    return std::clamp(std::round(wrapDegrees(degrees) / kDegreesPerRotate), kRotateMin, kRotateMax);
}

float Pilot::reachFor(float thrust) {
    return std::max(0.0f, thrust * kMetresPerThrust - kThrustLoss);
}

float Pilot::thrustFor(float metres) {
    if (metres <= 0.0f)
        return 0.0f;
    return std::clamp(std::round((metres + kThrustLoss) / kMetresPerThrust), 0.0f, kThrustMax);
}

float Pilot::rotateTowards(const platform::SceneObject& plane, const glm::vec3& point) {
    return rotateFor(bearing(plane.transform().position(), point) - headingOf(plane));
}

glm::vec3 Pilot::landing(const platform::SceneObject& plane, float rotate, float thrust) {
    const float heading = glm::radians(headingOf(plane) + turnFor(rotate));
    const glm::vec3 from = plane.transform().position();
    return from + glm::vec3(std::sin(heading), 0.0f, std::cos(heading)) * reachFor(thrust);
}

bool Pilot::clearPath(const Eyes& eyes, const glm::vec3& from, const glm::vec3& to,
                      const platform::SceneObject* self, float radius) {
    // At the plane's height and a little below it: a roof level with the flight height still
    // catches the plane's belly.
    return raysClear(eyes, from, to, radius, {0.0f, -kBellyDepth}, 0.0f, self);
}

bool Pilot::raysClear(const Eyes& eyes, const glm::vec3& from, const glm::vec3& to, float radius,
                      std::initializer_list<float> heights, float beyond, const platform::SceneObject* self,
                      const Passes& passes) {
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    if (length < 1e-3f)
        return true;
    const glm::vec3 dir = along / length;
    const glm::vec3 side = glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0))) * radius;
    for (const float height : heights)
        for (const glm::vec3& across : {glm::vec3(0.0f), side, -side}) {
            platform::Ray ray;
            ray.origin = from + across + glm::vec3(0.0f, height, 0.0f);
            ray.direction = dir;
            for (const platform::RaycastHit& hit : eyes.engine().physics().raycastAll(ray, length + beyond)) {
                const platform::SceneObject* o = hit.object.get();
                if (o && self && (o == self || o->transform().isChildOf(self->transform())))
                    continue;
                if (passes && passes(o))
                    continue;
                return false;
            }
        }
    return true;
}

MapArea Pilot::mapArea(const Eyes& eyes) {
    MapArea area;
    if (const ObjectRef holder = eyes.find("ScrollAndPinch"))
        if (const auto* view = holder->getComponent<turns::ScrollAndPinch>())
            area = {view->xLeftBorder, view->xRightBorder, view->zDownBorder, view->zUpBorder};
    return area;
}

bool Pilot::safe(const Eyes& eyes, const platform::SceneObject& plane, const Course& course) {
    const glm::vec3 from = plane.transform().position();
    const glm::vec3 to = landing(plane, course.rotate, course.thrust);
    if (!mapArea(eyes).contains(to, kBorderMargin))
        return false;
    const float length = groundDistance(from, to);
    if (length < 1e-3f)
        return true;
    // A little past the planned end, for the model's error.
    const glm::vec3 past = from + (to - from) * ((length + kFlightOvershoot) / length);
    return clearPath(eyes, from, past, &plane);
}

std::optional<Course> Pilot::route(const Eyes& eyes, const platform::SceneObject& plane,
                                   const glm::vec3& goal, float metres, float stopShort) {
    const glm::vec3 from = plane.transform().position();
    const float heading = headingOf(plane);
    const float toGoal = wrapDegrees(bearing(from, goal) - heading);
    const float distance = groundDistance(from, goal);
    const float wanted = std::min(std::max(0.0f, distance - stopShort), std::min(metres, maxReach()));
    std::optional<Course> best;
    float bestLeft = std::numeric_limits<float>::max();
    // Headings fanned out from the goal's, nearest first; the steering cannot go past its ends.
    for (int k = 0; k <= static_cast<int>(360.0f / kWaypointStep); ++k) {
        const float offset = (k % 2 == 1 ? 1.0f : -1.0f) * kWaypointStep * static_cast<float>((k + 1) / 2);
        const float turn = toGoal + offset;
        if (std::abs(offset) > 180.0f || turn < turnFor(kRotateMin) - 0.5f ||
            turn > turnFor(kRotateMax) + 0.5f)
            continue;
        Course c;
        c.rotate = rotateFor(turn);
        // Along a detour, fly as far as brings the plane nearest the goal.
        const float leg = offset == 0.0f
                              ? wanted
                              : std::min(wanted, std::max(0.0f, distance * std::cos(glm::radians(offset))));
        if (offset != 0.0f && leg < kMinLeg)
            continue;
        c.thrust = thrustFor(leg);
        if (!safe(eyes, plane, c)) {
            if (offset == 0.0f)
                spdlog::debug(
                    "AUTOPLAY: {} cannot fly straight at ({:.1f}, {:.1f}): it looks for a way round",
                    plane.name(), goal.x, goal.z);
            continue;
        }
        const float left = groundDistance(landing(plane, c.rotate, c.thrust), goal);
        if (left < bestLeft - 1e-3f) {
            bestLeft = left;
            best = c;
        }
        if (offset == 0.0f)
            break; // the straight way is clear: nothing beats it
    }
    return best;
}

std::optional<glm::vec3> Pilot::bombLanding(const Eyes& eyes, const platform::SceneObject& plane,
                                            const glm::vec3& at) {
    const battle::Scene1Manager* m = eyes.director();
    if (!m || !m->playerPlaneBombTemplate)
        return std::nullopt;
    const auto* bomb = m->playerPlaneBombTemplate->getComponent<platform::Rigidbody>();
    if (!bomb)
        return std::nullopt;
    turns::BombRelease release;
    release.position = at;
    release.drag = bomb->drag;
    release.useGravity = bomb->useGravity;
    release.layer = m->playerPlaneBombTemplate->layer();
    release.carrier = plane.getComponent<platform::Rigidbody>();
    const auto landed = turns::predictBombLanding(eyes.engine().physics(), release, kBombFallSeconds);
    if (!landed)
        return std::nullopt;
    return landed->point;
}

bool Pilot::onTarget(const platform::SceneObject& target, const glm::vec3& point, float margin) {
    const platform::Bounds b = solidBounds(target);
    return std::abs(point.x - b.center.x) <= b.extents.x + margin &&
           std::abs(point.z - b.center.z) <= b.extents.z + margin;
}

bool Pilot::hits(const platform::SceneObject& target, const glm::vec3& point, float inset) {
    // Box by box: the boxes of a vehicle's parts leave gaps that one box around them all would not.
    const glm::vec3 grow(-inset, kSurfaceSlack, -inset); // a point on the top lies on the box
    for (const platform::Collider* c : target.getComponentsInChildren<platform::Collider>()) {
        if (c->isTrigger() || !c->enabled())
            continue;
        if (const auto* box = dynamic_cast<const platform::BoxCollider*>(c)) {
            // In the box's own frame: a vehicle parked at an angle does not fill the square around it.
            const platform::Transform& t = c->object().transform();
            const glm::vec3 scale = glm::max(glm::abs(t.lossyScale()), glm::vec3(1e-6f));
            const glm::vec3 local = t.inverseTransformPoint(point) - box->center();
            const glm::vec3 half = glm::max(box->size() * 0.5f + grow / scale, glm::vec3(0.0f));
            if (glm::all(glm::lessThanEqual(glm::abs(local), half)))
                return true;
            continue;
        }
        platform::Bounds b = c->bounds();
        b.extents = glm::max(b.extents + grow, glm::vec3(0.0f));
        if (b.contains(point))
            return true;
    }
    return false;
}

float Pilot::gunRange(const Eyes& eyes) {
    const battle::Scene1Manager* m = eyes.director();
    if (!m || !m->playerPlaneBullet)
        return 0.0f;
    const auto* body = m->playerPlaneBullet->getComponent<platform::Rigidbody>();
    const auto* bullet = m->playerPlaneBullet->getComponent<turns::Bullet>();
    const float kick = body && body->mass > 0.0f ? kBulletKick / body->mass : 0.0f;
    return (kick + (bullet ? bullet->bulletSpeed : 0.0f)) * kBulletLife;
}

bool Pilot::inGunSight(const Eyes& eyes, const platform::SceneObject& plane,
                       const platform::SceneObject& target) {
    const platform::Bounds b = solidBounds(target);
    // The target in the plane's own frame: +z ahead, +x right, +y up.
    const glm::quat toPlane = glm::inverse(plane.transform().rotation());
    const glm::vec3 local = toPlane * (b.center - plane.transform().position());
    const float reach = glm::length(b.extents) + kGunSightSlack;
    return local.z > 0.0f && local.z <= gunRange(eyes) && std::abs(local.x) <= reach &&
           std::abs(local.y) <= reach;
}

} // namespace autoplay
