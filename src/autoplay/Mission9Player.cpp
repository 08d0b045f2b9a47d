#include "autoplay/Mission9Player.h"

#include "autoplay/Mission10Player.h"
#include "autoplay/Pilot.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/camera/Ray.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "progression/StoredState.h"
#include "turns/Crashes.h"
#include "units/TankBonusManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace autoplay {

namespace {

constexpr float kTrailEnds = 0.15f;   // share of a trail at each end left alone: its ends are fuzzy
constexpr float kMinTrail = 8.0f;     // m: a shorter trail is too easy to miss
constexpr float kEarly = 0.65f;       // the trail is met within this share of the flight, still fast
constexpr float kOvershoot = 15.0f;   // m flown on at least past the trail
constexpr float kStandClear = 4.0f;   // m a plane keeps off a trail's line before it flies in
constexpr float kMinSine = 0.5f;      // the flight crosses the trail at 30 degrees or more
constexpr float kWithinReach = 70.0f; // m from a helicopter that makes it come at the plane
constexpr float kStopShort = 50.0f;   // m short of a far helicopter a closing move ends
constexpr float kPastHeli = 30.0f;    // m past a near helicopter a closing move ends
constexpr std::array<const char*, 2> kBonusTanks = {"M9bonusTank1", "M9bonusTank2"};

glm::vec2 ground(const glm::vec3& v) {
    return {v.x, v.z};
}

float cross2(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Ground distance from a point to a segment.
float offSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

// Whether a straight flight meets nothing solid but enemy aircraft, which a plane flies through
// unharmed; `self` excepted, `radius` its half wingspan.
bool openWay(const Eyes& eyes, const glm::vec3& from, const glm::vec3& to, const platform::SceneObject* self,
             float radius = 3.0f) {
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    if (length < 1e-3f)
        return true;
    const glm::vec3 dir = along / length;
    const glm::vec3 side = glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0))) * radius;
    const auto enemyPlanes = eyes.enemyPlanes();
    for (const glm::vec3& offset : {glm::vec3(0.0f), side, -side}) {
        platform::Ray ray;
        ray.origin = from + offset;
        ray.direction = dir;
        for (const platform::RaycastHit& hit : eyes.engine().physics().raycastAll(ray, length)) {
            const platform::SceneObject* o = hit.object.get();
            const auto inside = [o](const platform::SceneObject* of) {
                return of && (o == of || o->transform().isChildOf(of->transform()));
            };
            if (!o || inside(self) ||
                std::any_of(enemyPlanes.begin(), enemyPlanes.end(),
                            [&](const ObjectRef& e) { return inside(e.get()); }))
                continue;
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Crossing> planCrossing(const glm::vec3& from, float heading, const glm::vec3& tail,
                                     const glm::vec3& head) {
    const glm::vec2 a = ground(tail), b = ground(head), p = ground(from);
    const float length = glm::length(b - a);
    if (length < kMinTrail || offSegment(p, a, b) < kStandClear)
        return std::nullopt;
    const glm::vec2 along = (b - a) / length;
    std::optional<Crossing> best;
    constexpr int kSamples = 8;
    for (int i = 0; i <= kSamples; ++i) {
        const float t = kTrailEnds + (1.0f - 2.0f * kTrailEnds) * static_cast<float>(i) / kSamples;
        const glm::vec3 at = glm::mix(tail, head, t);
        const float distance = groundDistance(from, at);
        const float reach = std::max(distance / kEarly, distance + kOvershoot);
        if (reach > Pilot::maxReach())
            continue;
        const float turn = wrapDegrees(bearing(from, at) - heading);
        if (std::abs(turn) > Pilot::turnFor(Pilot::kRotateMax))
            continue;
        const glm::vec2 dir = (ground(at) - p) / distance;
        if (std::abs(cross2(dir, along)) < kMinSine)
            continue;
        if (best && best->distance <= distance)
            continue;
        best = Crossing{Pilot::rotateFor(turn), Pilot::thrustFor(reach), at, distance};
    }
    return best;
}

std::optional<Trail> trailOf(platform::SceneObject& plane) {
    const platform::BoxCollider* box = turns::trailBoxOf(plane);
    if (!box)
        return std::nullopt;
    const glm::vec3 half(0.0f, 0.0f, box->size.z / 2.0f);
    const platform::Transform& t = plane.transform();
    return Trail{t.transformPoint(box->center - half), t.transformPoint(box->center + half)};
}

bool HeatTrap::answer(const Eyes& eyes, Hands& hands) {
    if (!eyes.buttonShown("shootTeplo") || eyes.stored(progression::kPlayerTeplo) <= 0)
        return false;
    // One trap per rocket: the button stays up while the rocket still flies its last seconds.
    const ObjectRef rocket = eyes.find("RocketRed1(Clone)");
    if (!rocket || rocket == answered_)
        return false;
    answered_ = rocket;
    hands.button("shootTeplo");
    return true;
}

Ammo Mission9Player::needs() const {
    Ammo a;
    a.bombs = 2;     // one for each bonus tank
    a.heatTraps = 4; // a rocket may come at a plane on any helicopter's move
    return a;
}

std::optional<Move> Mission9Player::crossTrail(const Eyes& eyes) const {
    std::optional<Move> best;
    float nearest = std::numeric_limits<float>::max();
    for (const ObjectRef& enemy : eyes.enemyPlanes()) {
        const std::optional<Trail> trail = trailOf(*enemy);
        if (!trail)
            continue;
        for (const ObjectRef& plane : eyes.playerPlanes()) {
            const std::optional<Crossing> c =
                planCrossing(plane->transform().position(), headingOf(*plane), trail->tail, trail->head);
            if (!c || c->distance >= nearest)
                continue;
            if (!openWay(eyes, plane->transform().position(), Pilot::landing(*plane, c->rotate, c->thrust),
                         plane.get()))
                continue;
            nearest = c->distance;
            best = Move{plane->name(), Weapon::None, c->rotate, Weapon::None, c->thrust};
        }
    }
    return best;
}

ObjectRef Mission9Player::bonusTank(const Eyes& eyes, ObjectRef& plane) const {
    if (eyes.stored(progression::kPlayerCommonBombs) <= 0)
        return {};
    ObjectRef best;
    float nearest = std::numeric_limits<float>::max();
    for (const char* name : kBonusTanks) {
        const ObjectRef tank = eyes.find(name);
        const auto* manager = tank ? tank->getComponent<units::TankBonusManager>() : nullptr;
        if (!manager || manager->isDead)
            continue;
        for (const ObjectRef& p : eyes.playerPlanes())
            if (const float d = groundDistance(p->transform().position(), tank->transform().position());
                d < nearest) {
                nearest = d;
                best = tank;
                plane = p;
            }
    }
    return best;
}

std::optional<Move> Mission9Player::closeIn(const Eyes& eyes) const {
    ObjectRef plane;
    const ObjectRef heli = chooseTarget(eyes, plane);
    if (!heli || !plane)
        return std::nullopt;
    const glm::vec3 from = plane->transform().position(), at = heli->transform().position();
    const float distance = groundDistance(from, at);
    // Far off: stop short, within its reach. Near: fly on past it, so that the move is a real one
    // (after a crawl of a move the helicopters only crawl too, and leave no trail worth crossing).
    glm::vec3 to = at;
    float beyond = kPastHeli;
    if (distance > kWithinReach) {
        to = glm::mix(at, from, kStopShort / distance);
        beyond = 0.0f;
    }
    const platform::SceneObject* self = plane.get();
    const auto open = [&](const glm::vec3& a, const glm::vec3& b) { return openWay(eyes, a, b, self); };
    Steer s = steerTowards(from, headingOf(*plane), to, beyond, open);
    // Every way on is blocked: back off instead, rather than stand and let the helicopters crawl.
    if (s.thrust <= 0.0f && std::abs(wrapDegrees(bearing(from, to) - headingOf(*plane))) <= 90.0f)
        s = steerTowards(from, headingOf(*plane), from + (from - at), 0.0f, open);
    return Move{plane->name(), Weapon::None, s.rotate, Weapon::None, s.thrust};
}

std::optional<Move> Mission9Player::planMove(const Eyes& eyes) {
    std::optional<Move> m = crossTrail(eyes);
    ObjectRef plane;
    const ObjectRef tank = bonusTank(eyes, plane);
    const auto over = [&](const platform::SceneObject& p) {
        return tank && groundDistance(p.transform().position(), tank->transform().position()) <= bombRadius;
    };
    if (!m)
        m = tank && !over(*plane) ? moveAgainst(eyes, *plane, *tank) : closeIn(eyes);
    // Standing over a bonus tank: the bomb goes first, whatever the move.
    if (m && plane && plane->name() == m->plane && over(*plane))
        m->fireFirst = Weapon::Bomb;
    return m;
}

bool Mission9Player::play(const Eyes& eyes, Hands& hands) {
    return heatTrap_.answer(eyes, hands) || MissionPlayer::play(eyes, hands);
}

} // namespace autoplay
