#pragma once
// How a move of the player's plane comes out, as a player learns it: the steering slider turns the
// plane by about its value in degrees (a positive value to the right, seen from above), and the
// thrust slider flies it straight on by about half its value in metres. The planner turns that
// around: the slider values that bring a plane to a point.

#include "autoplay/Eyes.h"

#include <glm/glm.hpp>

namespace autoplay {

class Pilot {
public:
    static constexpr float kRotateMin = -120.0f; // the steering slider's ends
    static constexpr float kRotateMax = 120.0f;
    static constexpr float kThrustMax = 200.0f; // the thrust slider's end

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
};

} // namespace autoplay
