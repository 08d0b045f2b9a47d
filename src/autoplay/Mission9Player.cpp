#include "autoplay/Mission9Player.h"

#include "autoplay/Mission10Player.h"
#include "autoplay/Pilot.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "progression/StoredState.h"
#include "units/TankBonusManager.h"

#include <array>
#include <cmath>
#include <limits>

namespace autoplay {

namespace {

constexpr float kTrailEnds = 0.15f; // share of a trail at each end left alone: its ends are fuzzy
constexpr float kMinTrail = 8.0f;   // m: a shorter trail is too easy to miss
constexpr float kEarly = 0.65f;     // the trail is met within this share of the flight, still fast
constexpr float kOvershoot = 15.0f; // m flown on at least past the trail
constexpr float kStandClear = 4.0f; // m a plane keeps off a trail's line before it flies in
constexpr float kMinSine = 0.5f;    // the flight crosses the trail at 30 degrees or more
constexpr float kHeldThrusts[] = {10.0f, 16.0f, 22.0f}; // the waiting hop, in turn by try
constexpr float kTankRisk = 0.15f;    // odds of a rocket worth taking on the way to a bonus tank
constexpr float kRocketRun = 52.0f;   // m a rocket coasts on ahead before it homes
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

} // namespace

std::optional<Crossing> planCrossing(const glm::vec3& from, float heading, const glm::vec3& tail,
                                     const glm::vec3& head,
                                     const std::function<bool(const Crossing&)>& accept) {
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
        const Crossing c{Pilot::rotateFor(turn) + 0.0f, Pilot::thrustFor(reach), at, distance};
        if (!accept || accept(c))
            best = c;
    }
    return best;
}

Mission9Player::Mission9Player() {
    // A try that went wrong is not played the same way again: the waiting hops differ in length,
    // so the helicopters meet the planes elsewhere.
    static int tries = 0;
    dogfight_.heldThrust = kHeldThrusts[static_cast<std::size_t>(tries++) % std::size(kHeldThrusts)];
}

Ammo Mission9Player::needs() const {
    Ammo a;
    a.bombs = 2;     // one for each bonus tank
    a.heatTraps = 5; // a rocket may come at a plane on any helicopter's move
    return a;
}

std::optional<Move> Mission9Player::crossTrail(const Eyes& eyes) const {
    std::optional<Move> best;
    float nearest = std::numeric_limits<float>::max();
    for (const ObjectRef& enemy : eyes.enemyPlanes()) {
        const std::optional<TrailBox> box = trailOf(*enemy);
        if (!box)
            continue;
        const glm::vec2 half = box->axis * box->halfLength;
        const glm::vec3 tail(box->centre.x - half.x, box->y, box->centre.y - half.y);
        const glm::vec3 head(box->centre.x + half.x, box->y, box->centre.y + half.y);
        const glm::vec3 target = enemy->transform().position();
        for (const ObjectRef& plane : eyes.playerPlanes()) {
            const glm::vec3 from = plane->transform().position();
            // The rocket starts where the plane meets the trail and flies on ahead before it
            // homes: it must have room there and be able to turn onto the enemy.
            const auto works = [&](const Crossing& c) {
                const glm::vec3 to = Pilot::landing(*plane, c.rotate, c.thrust);
                const float heading = bearing(from, to);
                return rocketHits(c.at, heading, target) && Dogfight::clear(eyes, from, to, *plane) &&
                       Dogfight::clear(eyes, c.at, c.at + glm::normalize(to - from) * kRocketRun, *plane);
            };
            const std::optional<Crossing> c = planCrossing(from, headingOf(*plane), tail, head, works);
            if (!c || c->distance >= nearest)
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
    const auto open = [&](const glm::vec3& a, const glm::vec3& b) {
        return Dogfight::clear(eyes, a, b, *self);
    };
    Steer s = steerTowards(from, headingOf(*plane), to, beyond, open);
    // Every way on is blocked: back off instead, rather than stand and let the helicopters crawl.
    if (s.thrust <= 0.0f && std::abs(wrapDegrees(bearing(from, to) - headingOf(*plane))) <= 90.0f)
        s = steerTowards(from, headingOf(*plane), from + (from - at), 0.0f, open);
    return Move{plane->name(), Weapon::None, s.rotate, Weapon::None, s.thrust};
}

std::optional<Move> Mission9Player::planMove(const Eyes& eyes) {
    const std::optional<Move> cross = crossTrail(eyes);
    ObjectRef plane;
    const ObjectRef tank = bonusTank(eyes, plane);
    const auto over = [&](const platform::SceneObject& p) {
        return tank && groundDistance(p.transform().position(), tank->transform().position()) <= bombRadius;
    };
    std::optional<Move> m;
    // A bonus tank is worth a detour only while no trail can be crossed, with a heat trap in hand,
    // and where the flight there leaves no trail in a helicopter's way: the bonus for both planes
    // home is worth more.
    if (!cross && tank && !over(*plane) && eyes.stored(progression::kPlayerTeplo) > 0) {
        const Move to = moveAgainst(eyes, *plane, *tank);
        const glm::vec3 from = plane->transform().position();
        if (dogfight_.danger(eyes, *plane, from, Pilot::landing(*plane, to.rotate, to.thrust), to.thrust) <
            kTankRisk)
            m = to;
    }
    // Otherwise the shared plan: across a trail where its rocket will tell, or a wait that keeps the
    // planes' own trails out of the helicopters' next flights.
    if (!m)
        m = dogfight_.plan(eyes, eyes.playerPlanes());
    if (!m)
        m = cross ? cross : closeIn(eyes);
    // Standing over a bonus tank: the bomb goes first, whatever the move.
    if (m && plane && plane->name() == m->plane && over(*plane))
        m->fireFirst = Weapon::Bomb;
    return m;
}

bool Mission9Player::play(const Eyes& eyes, Hands& hands) {
    return Dogfight::closePrompts(eyes, hands) || dogfight_.guard(eyes, hands) ||
           MissionPlayer::play(eyes, hands);
}

} // namespace autoplay
