#include "autoplay/Dogfight.h"

#include "autoplay/Pilot.h"
#include "game/Names.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/camera/Ray.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace autoplay {

namespace {

constexpr float kAttackRange = 100.0f;    // m: an enemy this near a player plane attacks it
constexpr float kReturnRange = 150.0f;    // m: an enemy beyond this from a player flies back to it
constexpr float kFullFlight = 99.0f;      // m an enemy flies at full throttle
constexpr float kDefendFlight = 5.0f;     // m of its defensive swing
constexpr int kHardMission = 9;           // from this mission on the enemy flies harder
constexpr float kSlowPlayerThrust = 7.0f; // a player's thrust below this freezes it there
constexpr float kCrawl = 0.01f;           // share of its flights it then makes
constexpr float kAimError = 30.0f;        // degrees either side of its aim
constexpr float kBodyRadius = 1.5f;       // m: about a plane's half span, with slack, for danger
constexpr float kBodyHalfHeight = 0.6f;   // m: half a plane's height, with slack
constexpr float kSureInside = 3.0f;       // m off the ends of a trail box a crossing surely counts
constexpr float kStillFast = 0.8f;        // share of a flight after which the plane is too slow to fire
constexpr float kCrossValue = 1000.0f;    // what downing an enemy is worth to the plan
constexpr float kHitCost = 4000.0f;       // a rocket at a plane of ours: it often hits before it homes,
                                          // so before a heat trap can stop it
constexpr float kRocketRun = 52.0f;       // m a rocket coasts before it homes
// The rocket as it is seen to fly: a push of 30 m/s that fades by half its speed a second, homing
// from 4 s on at 40 m/s turning twice the angle to its target a second, 20 s of fuel, a hit closer
// than about a plane's half length.
constexpr float kRocketStep = 1.0f / 60.0f;
constexpr float kRocketPush = 30.0f;
constexpr float kRocketDrag = 0.5f;
constexpr float kRocketCoast = 4.0f;
constexpr float kRocketSpeed = 40.0f;
constexpr float kRocketTurn = 2.0f;
constexpr float kRocketFuel = 20.0f;
constexpr float kRocketArmed = 1.0f;
constexpr float kRocketReach = 1.5f;

glm::vec2 ground(const glm::vec3& p) {
    return {p.x, p.z};
}

glm::vec3 along(const glm::vec3& from, float heading, float length) {
    const float h = glm::radians(heading);
    return from + glm::vec3(std::sin(h), 0.0f, std::cos(h)) * length;
}

// The object or one it is part of is an enemy unit.
bool isEnemy(const platform::SceneObject& o) {
    for (const platform::Transform* t = &o.transform(); t; t = t->parent())
        if (game::contains(game::lowerName(t->object()), "enemy"))
            return true;
    return false;
}

} // namespace

glm::vec3 EnemyFlight::to() const {
    return along(from, heading, length);
}

bool rocketHits(const glm::vec3& from, float heading, const glm::vec3& target) {
    const float h = glm::radians(heading);
    glm::vec2 forward(std::sin(h), std::cos(h));
    glm::vec2 p = ground(from);
    glm::vec2 push = forward * kRocketPush;
    const glm::vec2 t = ground(target);
    for (float time = 0.0f; time < kRocketCoast + kRocketFuel; time += kRocketStep) {
        if (time >= kRocketCoast) {
            const glm::vec2 g = t - p;
            if (glm::length(g) > 1e-5f) {
                const float a = std::atan2(forward.x * g.y - forward.y * g.x, glm::dot(forward, g));
                const float turn = -a * kRocketTurn * kRocketStep; // the angle above is counter-clockwise
                const float c = std::cos(turn), s = std::sin(turn);
                forward =
                    glm::normalize(glm::vec2(forward.x * c + forward.y * s, -forward.x * s + forward.y * c));
            }
            p += forward * kRocketSpeed * kRocketStep;
        }
        p += push * kRocketStep;
        push *= 1.0f - kRocketDrag * kRocketStep;
        if (time >= kRocketArmed && glm::distance(p, t) < kRocketReach)
            return true;
        if (time >= kRocketArmed && glm::distance(p, ground(from)) < 2.0f * kRocketReach)
            return false;
    }
    return false;
}

TrailBox trailOfFlight(const glm::vec3& from, const glm::vec3& to) {
    TrailBox b;
    const glm::vec2 d = ground(to) - ground(from);
    const float length = glm::length(d);
    b.centre = (ground(from) + ground(to)) * 0.5f;
    b.axis = length > 1e-4f ? d / length : glm::vec2(0.0f, 1.0f);
    b.halfLength = length * 0.5f;
    b.y = to.y;
    return b;
}

std::optional<TrailBox> trailOf(const platform::SceneObject& plane) {
    const auto boxes = plane.getComponents<platform::BoxCollider>();
    if (boxes.size() < 2)
        return std::nullopt;
    const platform::BoxCollider& box = *boxes[1];
    const platform::Transform& t = plane.transform();
    const glm::vec3 centre = t.position() + t.rotation() * box.center();
    const glm::vec3 forward = t.forward();
    TrailBox b;
    b.centre = ground(centre);
    const glm::vec2 f = ground(forward);
    b.axis = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec2(0.0f, 1.0f);
    b.halfLength = box.size().z * 0.5f;
    b.halfWidth = box.size().x * 0.5f;
    b.y = centre.y;
    b.halfHeight = box.size().y * 0.5f;
    return b;
}

std::optional<float> entersAt(const glm::vec3& from, const glm::vec3& to, const TrailBox& box, float radius) {
    if (std::abs(from.y - box.y) > box.halfHeight + radius)
        return std::nullopt;
    // Into the box's own frame: s along its flight, w across it.
    const glm::vec2 side(box.axis.y, -box.axis.x);
    const glm::vec2 a = ground(from) - box.centre;
    const glm::vec2 d = ground(to) - ground(from);
    const float p0[2] = {glm::dot(a, box.axis), glm::dot(a, side)};
    const float dp[2] = {glm::dot(d, box.axis), glm::dot(d, side)};
    const float half[2] = {box.halfLength + radius, box.halfWidth + radius};
    float enter = 0.0f;
    float leave = 1.0f;
    for (int i = 0; i < 2; ++i) {
        if (std::abs(dp[i]) < 1e-6f) {
            if (std::abs(p0[i]) > half[i])
                return std::nullopt;
            continue;
        }
        float t0 = (-half[i] - p0[i]) / dp[i];
        float t1 = (half[i] - p0[i]) / dp[i];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return std::nullopt;
    }
    if (enter <= 0.0f)
        return std::nullopt; // starts inside: nothing is entered
    return enter;
}

EnemyRules EnemyRules::of(int mission, float lastThrust) {
    EnemyRules r;
    r.alwaysDefends = mission >= kHardMission;
    if (mission > kHardMission)
        r.scale = 2.0f;
    if (mission >= kHardMission && lastThrust < kSlowPlayerThrust)
        r.scale = kCrawl;
    return r;
}

std::vector<EnemyFlight> enemyFlights(const glm::vec3& position, float heading,
                                      const std::vector<PlaneSeen>& planes, const EnemyRules& rules) {
    std::vector<EnemyFlight> out;
    if (planes.empty())
        return out;
    const PlaneSeen* nearest = nullptr;
    float dmin = 1e9f;
    for (const PlaneSeen& p : planes) {
        const float d = glm::distance(position, p.position);
        if (d < dmin) {
            dmin = d;
            nearest = &p;
        }
    }
    auto add = [&](float turn, float length, float odds) {
        out.push_back({position, wrapDegrees(heading + turn), length * rules.scale, odds});
    };
    if (dmin <= kAttackRange) {
        const float a = wrapDegrees(bearing(position, nearest->aim) - heading);
        if (std::abs(a) <= 90.0f) {
            for (float e = -kAimError; e <= kAimError + 0.1f; e += 10.0f)
                add(a + e, kFullFlight, 1.0f / 7.0f);
        } else if (rules.alwaysDefends) {
            add(a < 0.0f ? -90.0f : 90.0f, kFullFlight, 1.0f);
        } else {
            add(a < 0.0f ? -90.0f : 90.0f, kDefendFlight, 0.3f);
            for (float turn : {0.0f, 30.0f, 60.0f, 89.0f})
                add(turn, kFullFlight, 0.7f / 4.0f);
        }
        return out;
    }
    for (const PlaneSeen& p : planes)
        if (glm::distance(position, p.position) > kReturnRange) {
            add(std::clamp(wrapDegrees(bearing(position, p.position) - heading), -90.0f, 90.0f), kFullFlight,
                1.0f);
            return out;
        }
    // A patrol: any turn within 90 degrees, any throttle.
    for (float turn = -90.0f; turn <= 90.0f; turn += 30.0f)
        for (float length : {20.0f, 55.0f, 90.0f})
            add(turn, length, 1.0f / 21.0f);
    return out;
}

bool KeepOut::contains(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.z >= min.y && p.z <= max.y;
}

bool KeepOut::crossedBy(const glm::vec3& from, const glm::vec3& to) const {
    TrailBox box;
    box.centre = (min + max) * 0.5f;
    box.axis = {0.0f, 1.0f};
    box.halfLength = (max.y - min.y) * 0.5f;
    box.halfWidth = (max.x - min.x) * 0.5f;
    box.y = from.y;
    return contains(from) || contains(to) || entersAt(from, to, box, 0.0f).has_value();
}

float Dogfight::danger(const Eyes& eyes, const platform::SceneObject& moved, const glm::vec3& from,
                       const glm::vec3& to, float thrust, const std::string& downed) const {
    const EnemyRules rules = EnemyRules::of(eyes.mission(), thrust);
    std::vector<PlaneSeen> seen;
    std::vector<TrailBox> boxes;
    for (const ObjectRef& p : eyes.playerPlanes()) {
        if (p.get() == &moved) {
            const TrailBox b = trailOfFlight(from, to);
            seen.push_back({to, glm::vec3(b.centre.x, to.y, b.centre.y)});
            boxes.push_back(b);
        } else if (const auto b = trailOf(*p)) {
            seen.push_back({p->transform().position(), glm::vec3(b->centre.x, b->y, b->centre.y)});
            boxes.push_back(*b);
        } else {
            seen.push_back({p->transform().position(), p->transform().position()});
        }
    }
    std::vector<ObjectRef> enemies;
    for (const ObjectRef& e : eyes.enemyPlanes())
        if (e->name() != downed)
            enemies.push_back(e);
    if (enemies.empty())
        return 0.0f;
    // The enemy that acts: the first one near a player plane, otherwise any of them.
    std::vector<ObjectRef> acting;
    for (const ObjectRef& e : enemies) {
        for (const PlaneSeen& p : seen)
            if (glm::distance(e->transform().position(), p.position) < kAttackRange) {
                acting = {e};
                break;
            }
        if (!acting.empty())
            break;
    }
    if (acting.empty())
        acting = enemies;
    float odds = 0.0f;
    for (const ObjectRef& e : acting) {
        float hit = 0.0f;
        for (const EnemyFlight& f : enemyFlights(e->transform().position(), headingOf(*e), seen, rules))
            for (const TrailBox& b : boxes)
                if (const auto at = entersAt(f.from, f.to(), b, kBodyRadius); at && *at < kStillFast) {
                    hit += f.odds;
                    break;
                }
        odds += hit / static_cast<float>(acting.size());
    }
    return odds;
}

bool Dogfight::clear(const Eyes& eyes, const glm::vec3& from, const glm::vec3& to,
                     const platform::SceneObject& self) {
    // At the body's top and bottom: a roof level with the flight height still takes the plane's
    // belly. A little past the end: the plane coasts into what stands right at it. A plane of ours
    // passes through enemy planes.
    return Pilot::raysClear(eyes, from, to, kBodyRadius, {kBodyHalfHeight, -kBodyHalfHeight}, 4.0f, &self,
                            [](const platform::SceneObject* o) { return !o || isEnemy(*o); });
}

std::optional<Move> Dogfight::plan(const Eyes& eyes, const std::vector<ObjectRef>& planes) const {
    struct Option {
        Move move;
        float value = 0.0f;
        float danger = 0.0f;
        std::string downed;
        glm::vec3 from{0.0f}, to{0.0f}, cross{0.0f};
        bool crosses = false;
        const platform::SceneObject* plane = nullptr;
    };
    struct EnemyTrail {
        TrailBox box;
        std::string name;
        glm::vec3 position{0.0f};
    };
    std::vector<EnemyTrail> trails;
    for (const ObjectRef& e : eyes.enemyPlanes())
        if (auto b = trailOf(*e)) {
            // Aim inside it, away from its ends where the enemy plane itself sits.
            b->halfLength -= kSureInside;
            b->halfWidth *= 0.5f;
            if (b->halfLength > 1.0f)
                trails.push_back({*b, e->name(), e->transform().position()});
        }

    std::vector<Option> options;
    for (const ObjectRef& p : planes) {
        const platform::SceneObject& plane = *p;
        const glm::vec3 from = plane.transform().position();
        for (float rotate = Pilot::kRotateMin; rotate <= Pilot::kRotateMax; rotate += 4.0f)
            for (float thrust = heldThrust; thrust <= Pilot::kThrustMax; thrust += 10.0f) {
                Option o;
                o.plane = &plane;
                o.move.plane = plane.name();
                o.move.rotate = rotate;
                o.move.thrust = thrust;
                o.from = from;
                o.to = Pilot::landing(plane, rotate, thrust);
                std::string downed;
                float first = 2.0f;
                for (const EnemyTrail& t : trails)
                    if (const auto at = entersAt(o.from, o.to, t.box, 0.0f);
                        at && *at < kStillFast && *at < first) {
                        first = *at;
                        downed = t.name;
                        o.cross = o.from + (o.to - o.from) * *at;
                    }
                if (!downed.empty()) {
                    const auto enemy = eyes.position(downed);
                    if (!enemy || !rocketHits(o.cross, bearing(o.from, o.to), *enemy))
                        downed.clear(); // its rocket would circle it and burn out
                }
                o.crosses = !downed.empty();
                o.downed = downed;
                o.value = o.crosses ? kCrossValue : 0.0f;
                if (!o.crosses) {
                    float nearest = 1e9f;
                    for (const ObjectRef& e : eyes.enemyPlanes())
                        nearest = std::min(nearest, groundDistance(o.to, e->transform().position()));
                    if (nearest < 1e8f)
                        o.value -= 2.0f * std::max(0.0f, nearest - keepNear);
                }
                o.danger = danger(eyes, plane, o.from, o.to, thrust, downed);
                o.value -= kHitCost * o.danger;
                for (const KeepOut& k : keepOut) {
                    if (k.contains(o.to))
                        o.value -= k.stay;
                    else if (k.crossedBy(o.from, o.to))
                        o.value -= k.pass;
                }
                // Shorter flights cost less time and leave less trail; a held plane barely turns.
                o.value -= 0.5f * Pilot::reachFor(thrust) + 0.05f * std::abs(rotate);
                options.push_back(o);
            }
    }
    std::sort(options.begin(), options.end(),
              [](const Option& a, const Option& b) { return a.value > b.value; });
    for (Option& o : options) {
        if (!clear(eyes, o.from, o.to, *o.plane))
            continue;
        // The rocket flies on ahead before it homes: a hill there takes it.
        if (o.crosses &&
            !clear(eyes, o.cross, o.cross + glm::normalize(o.to - o.from) * kRocketRun, *o.plane))
            continue;
        spdlog::debug("AUTOPLAY: {} turns {} and flies {} to ({:.1f}, {:.1f}){}{}, danger {:.2f}",
                      o.move.plane, o.move.rotate, o.move.thrust, o.to.x, o.to.z,
                      o.crosses ? " across the trail of " : "", o.downed, o.danger);
        return o.move;
    }
    return std::nullopt;
}

std::optional<Move> Dogfight::toward(const Eyes& eyes, const platform::SceneObject& plane,
                                     const glm::vec3& point) const {
    const glm::vec3 from = plane.transform().position();
    const float straight = Pilot::rotateTowards(plane, point);
    const float distance = groundDistance(from, point);
    struct Option {
        Move move;
        glm::vec3 to{0.0f};
        float miss = 0.0f;
    };
    std::vector<Option> options;
    // The straight line first, then turns off it that go round what stands in the way.
    for (float off = 0.0f; off <= 120.0f; off += 6.0f)
        for (float sign : {1.0f, -1.0f}) {
            if (off == 0.0f && sign < 0.0f)
                continue;
            const float rotate = std::clamp(straight + sign * off, Pilot::kRotateMin, Pilot::kRotateMax);
            for (float share : {1.0f, 0.75f, 0.5f, 0.25f}) {
                Option o;
                o.move.plane = plane.name();
                o.move.rotate = rotate;
                o.move.thrust = std::max(1.0f, Pilot::thrustFor(distance * share));
                o.to = Pilot::landing(plane, rotate, o.move.thrust);
                o.miss = groundDistance(o.to, point);
                for (const KeepOut& k : keepOut) {
                    if (k.contains(o.to))
                        o.miss += k.stay;
                    else if (k.crossedBy(from, o.to))
                        o.miss += k.pass;
                }
                options.push_back(o);
            }
        }
    std::sort(options.begin(), options.end(),
              [](const Option& a, const Option& b) { return a.miss < b.miss; });
    for (const Option& o : options)
        if (clear(eyes, from, o.to, plane))
            return o.move;
    return std::nullopt;
}

bool Dogfight::guard(const Eyes& eyes, Hands& hands) {
    if (!eyes.buttonShown("shootTeplo") || eyes.stored("playerTeplo") <= 0)
        return false;
    // One trap destroys the rocket 2 s later; a second press would only cost another.
    if (eyes.sceneTime() - trapAt_ < 3.0)
        return false;
    trapAt_ = eyes.sceneTime();
    hands.button("shootTeplo");
    return true;
}

bool Dogfight::closePrompts(const Eyes& eyes, Hands& hands) {
    for (const char* op : {"showNewRankPanel", "closeNewRankPromt"})
        if (eyes.buttonShown(op)) {
            hands.button(op); // no wait: the prompt holds the game clock
            return true;
        }
    return false;
}

} // namespace autoplay
