#pragma once
// The fight against enemy planes, as a player learns it. A plane that ends a flight leaves a heat
// trail box over the path it flew; the side that flies into the other side's box fires a homing
// rocket at the plane that left it. So a player plane downs an enemy by flying across that enemy's
// fresh trail, and must keep its own trail out of the way of the enemy's next flight, which it can
// foresee: an enemy near a player plane flies about 99 m at the middle of that plane's trail (give or
// take 30 degrees), or turns away when the trail is behind it; a far enemy flies back towards the
// player. A rocket homing on a player plane is answered with the heat trap.

#include "autoplay/Eyes.h"
#include "autoplay/Hands.h"
#include "autoplay/MissionPlayer.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace autoplay {

// A trail box seen from above (x, z), with its height band.
struct TrailBox {
    glm::vec2 centre{0.0f};
    glm::vec2 axis{0.0f, 1.0f}; // unit, along the flight that left it
    float halfLength = 0.0f;
    float halfWidth = 1.5f;
    float y = 0.0f; // height of its middle
    float halfHeight = 5.0f;
};

// The box a flight from `from` to `to` leaves (the same shape the game gives it).
TrailBox trailOfFlight(const glm::vec3& from, const glm::vec3& to);
// The box a plane carries from its last flight; none when it has none (not flown, or used up).
std::optional<TrailBox> trailOf(const platform::SceneObject& plane);

// How far along a straight flight from `from` to `to` (0..1) a body of half span `radius` first
// enters the box; none when it misses it or starts inside it (entering is what fires).
std::optional<float> entersAt(const glm::vec3& from, const glm::vec3& to, const TrailBox& box, float radius);

// Whether a rocket launched at `from` along `heading` reaches a target resting at `target`: it
// coasts 4 s on its launch push, then homes, turning a share of the angle each step. A target too
// near the end of its coast, or off to its side, makes it circle until its fuel is gone. One that
// comes back past its launch point takes the plane that fired it, which waits there.
bool rocketHits(const glm::vec3& from, float heading, const glm::vec3& target);

// One flight an enemy may make next, with its odds.
struct EnemyFlight {
    glm::vec3 from{0.0f};
    float heading = 0.0f; // compass degrees
    float length = 0.0f;  // m
    float odds = 0.0f;
    glm::vec3 to() const;
};

// A player plane as an enemy sees it: where it is and what the enemy aims at (the middle of its
// trail box, or the plane itself when it has none).
struct PlaneSeen {
    glm::vec3 position{0.0f};
    glm::vec3 aim{0.0f};
};

// How hard the enemy flies in a mission, as a player soon finds out: from mission 9 on it always
// swings round at full throttle against a plane behind it, in mission 10 it flies twice as far, and
// in both it barely moves after a player's flight of less than 7 on the thrust slider.
struct EnemyRules {
    float scale = 1.0f;         // of every flight's length
    bool alwaysDefends = false; // a target behind: always the full swing towards it, never a run
    static EnemyRules of(int mission, float lastThrust);
};

// The flights an enemy at `position` heading `heading` may make next against these planes.
std::vector<EnemyFlight> enemyFlights(const glm::vec3& position, float heading,
                                      const std::vector<PlaneSeen>& planes, const EnemyRules& rules = {});

// An area a plane keeps out of (a gun's reach, a cliff): a rectangle on the ground.
struct KeepOut {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float stay = 300.0f; // what ending a move inside it is worth avoiding
    float pass = 30.0f;  // and flying through it
    bool contains(const glm::vec3& p) const;
    bool crossedBy(const glm::vec3& from, const glm::vec3& to) const;
};

class Dogfight {
public:
    std::vector<KeepOut> keepOut;
    float heldThrust = 10.0f; // the short hop that waits for the enemy to come
    float keepNear = 90.0f;   // m from the nearest enemy within which a waiting plane stays

    // The best move for one of `planes`: across an enemy's trail when one is in reach, otherwise a
    // short hop that keeps its own trail out of the enemies' way. None when no plane can move.
    std::optional<Move> plan(const Eyes& eyes, const std::vector<ObjectRef>& planes) const;
    // The move of `plane` that ends nearest to `point` on a clear path, out of the keep-out areas.
    std::optional<Move> toward(const Eyes& eyes, const platform::SceneObject& plane,
                               const glm::vec3& point) const;
    // Odds that the enemies' next flight goes through a player's trail if `moved` flies from
    // `from` to `to` on `thrust` (every other player plane keeps its trail); `downed`: an enemy out of the
    // fight.
    float danger(const Eyes& eyes, const platform::SceneObject& moved, const glm::vec3& from,
                 const glm::vec3& to, float thrust, const std::string& downed = {}) const;
    // A straight flight between two points meets no building, hill or other plane of ours.
    static bool clear(const Eyes& eyes, const glm::vec3& from, const glm::vec3& to,
                      const platform::SceneObject& self);

    // The heat trap against a rocket homing on a player plane, once per rocket. True when pressed.
    bool guard(const Eyes& eyes, Hands& hands);
    // The new-rank prompt that can open mid-turn, closed as a player does. True when pressed.
    static bool closePrompts(const Eyes& eyes, Hands& hands);

private:
    double trapAt_ = -100.0; // scene time of the last heat trap
};

} // namespace autoplay
