#pragma once
// How a move of the player's plane comes out, as a player learns it: the steering slider turns the
// plane by about its value in degrees (a positive value to the right, seen from above), and the
// thrust slider flies it straight on by about half its value in metres. The planner turns that
// around: the slider values that bring a plane to a point, around what stands in the way, and when
// a bomb or a burst of bullets finds its target.

#include "autoplay/Eyes.h"

#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <optional>

namespace autoplay {

// The slider values of one flight.
struct Course {
    float rotate = 0.0f;
    float thrust = 0.0f;
};

// The part of the map a player can scroll the view over, on the ground plane.
struct MapArea {
    float xMin = -1e9f, xMax = 1e9f, zMin = -1e9f, zMax = 1e9f;
    bool contains(const glm::vec3& p, float margin = 0.0f) const {
        return p.x >= xMin + margin && p.x <= xMax - margin && p.z >= zMin + margin && p.z <= zMax - margin;
    }
};

class Pilot {
public:
    static constexpr float kRotateMin = -120.0f; // the steering slider's ends
    static constexpr float kRotateMax = 120.0f;
    static constexpr float kThrustMax = 200.0f;   // the thrust slider's end
    static constexpr float kBorderMargin = 30.0f; // m a flight keeps inside the scrollable area

    // Degrees the plane turns for a steering value, and the value for a turn (clamped to the slider).
    static float turnFor(float rotate);
    static float rotateFor(float degrees);
    // Metres flown for a thrust value, and the value for a distance (clamped to the slider).
    static float reachFor(float thrust);
    static float thrustFor(float metres);
    static float maxReach() { return reachFor(kThrustMax); }

    // The steering value that points the plane at a point.
    static float rotateTowards(const platform::SceneObject& plane, const glm::vec3& point);
    // Where a move ends when nothing is in the way (at the plane's height).
    static glm::vec3 landing(const platform::SceneObject& plane, float rotate, float thrust);
    // Whether a plane flying straight from one point to another meets nothing solid on the way
    // (buildings, hills, other units), `self` excepted; `radius`: the plane's half wingspan.
    static bool clearPath(const Eyes& eyes, const glm::vec3& from, const glm::vec3& to,
                          const platform::SceneObject* self, float radius = 3.0f);
    // The rays behind every clear-way test: along the middle and both wing tips (`radius` to each
    // side) at each of `heights` (m above the path), to `beyond` metres past its end. A hit on
    // `self`, its children or whatever `passes` lets through (it may be given a null object) does
    // not block.
    using Passes = std::function<bool(const platform::SceneObject*)>;
    static bool raysClear(const Eyes& eyes, const glm::vec3& from, const glm::vec3& to, float radius,
                          std::initializer_list<float> heights, float beyond,
                          const platform::SceneObject* self, const Passes& passes = {});

    // The area the view scrolls over: a plane outside it cannot be brought on screen and tapped.
    static MapArea mapArea(const Eyes& eyes);
    // The flight is clear of everything solid and ends inside the map area.
    static bool safe(const Eyes& eyes, const platform::SceneObject& plane, const Course& course);
    // The flight that brings the plane nearest to `goal` (at most `metres` of it flown, and no
    // nearer than `stopShort` to it): straight at it when that way is clear, else a turn to a
    // waypoint that is, within the steering's reach. Nullopt when every way is blocked.
    static std::optional<Course> route(const Eyes& eyes, const platform::SceneObject& plane,
                                       const glm::vec3& goal, float metres, float stopShort = 0.0f);

    // Where a bomb let go from `plane` standing at `at` would land: the bomb sight's own reckoning
    // (the bomb leaves at rest, the plane held still). Nullopt when nothing is under it.
    static std::optional<glm::vec3> bombLanding(const Eyes& eyes, const platform::SceneObject& plane,
                                                const glm::vec3& at);
    // A point on the ground lies on the target's footprint (its solid colliders), grown by `margin`.
    static bool onTarget(const platform::SceneObject& target, const glm::vec3& point, float margin = 0.0f);
    // A point where a fall or a ray stopped lies on the target itself (on one of its solid boxes),
    // at least `inset` m in from the box's sides.
    static bool hits(const platform::SceneObject& target, const glm::vec3& point, float inset = 0.0f);
    // The bullets' reach: their speed off the muzzle times their life.
    static float gunRange(const Eyes& eyes);
    // The target is ahead of the plane's nose, in the line of fire and within the bullets' reach.
    static bool inGunSight(const Eyes& eyes, const platform::SceneObject& plane,
                           const platform::SceneObject& target);
};

} // namespace autoplay
