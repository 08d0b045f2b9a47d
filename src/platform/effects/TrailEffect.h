#pragma once
// A fading ribbon behind a moving object: the planes' flight paths. The engine records the points;
// the desktop host draws them.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <deque>
#include <glm/glm.hpp>

namespace platform {

struct TrailPoint {
    glm::vec3 position{0.0f}; // world, metres
    double time = 0.0;        // game seconds when recorded
};

class TrailEffect : public Component {
public:
    static constexpr const char* typeName = "TrailEffect";
    static void reflect(TypeBuilder<TrailEffect>& t);

    float time = 5.0f;              // seconds a point stays; 0 makes the trail vanish at once
    float minVertexDistance = 0.1f; // metres the object moves before the next point
    float width = 1.0f;             // metres across, for the renderer
    glm::vec4 color{1.0f};          // rgba, 0 to 1
    bool emitting = true;           // records new points; old ones still fade when off

    // Removes every point at once.
    void clear() { points_.clear(); }
    // Oldest first.
    const std::deque<TrailPoint>& points() const { return points_; }

    // Adds position when it is far enough from the last point, and drops points older than `time`.
    // The engine calls it after each frame's movement with the game clock.
    void record(const glm::vec3& position, double now);

    void lateUpdate() override;
    void onDisable() override;

private:
    std::deque<TrailPoint> points_; // oldest first
};

} // namespace platform
