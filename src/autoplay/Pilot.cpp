#include "autoplay/Pilot.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/camera/Ray.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {

// Measured on the player's plane: values 10, 40, 90 and -60 turned it by 99.7 % of the value in
// degrees; thrusts 50 and 150 flew it 24.77 m and 74.77 m.
constexpr float kDegreesPerRotate = 0.997f;
constexpr float kMetresPerThrust = 0.5f;
constexpr float kThrustLoss = 0.235f; // m the plane falls short of half the thrust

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
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    if (length < 1e-3f)
        return true;
    const glm::vec3 dir = along / length;
    const glm::vec3 side = glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0))) * radius;
    for (const glm::vec3& offset : {glm::vec3(0.0f), side, -side}) {
        platform::Ray ray;
        ray.origin = from + offset;
        ray.direction = dir;
        for (const platform::RaycastHit& hit : eyes.engine().physics().raycastAll(ray, length)) {
            const platform::SceneObject* o = hit.object.get();
            if (o && self && (o == self || o->transform().isChildOf(self->transform())))
                continue;
            return false;
        }
    }
    return true;
}

} // namespace autoplay
