/*
 * Converts between world points, viewport points and pixels, and builds the matrices for drawing.
 * The pixel methods scale by the screen size and hand over to their viewport counterparts, which
 * hold the perspective and orthographic maths. Both directions share tanHalfFov and aspect, so a
 * point taken to the screen and back with its depth returns to its place. Enabling and disabling
 * enter the camera in the camera system's list and take it out again.
 */
#include "platform/camera/Camera.h"

#include "platform/Engine.h"
#include "platform/camera/CameraSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {
// Half the vertical view, as the tangent of half the field of view; a degenerate angle from a
// content file must not give an infinite or zero frustum.
float tanHalfFov(float degrees) {
    // For 60 degrees this is tan(30°), about 0.577: the half height of the view one unit ahead.
    // The upper clamp matters because the tangent grows without bound as the angle nears 180.
    return std::tan(glm::radians(std::clamp(degrees, 0.01f, 179.0f)) * 0.5f);
}
// Pixels of the screen; at least one each way, so a window being created never divides by zero.
glm::vec2 screenSize(const Engine& e) {
    return glm::vec2(std::max(1, e.screenWidth()), std::max(1, e.screenHeight()));
}
} // namespace

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor);
}

Ref<Camera> Camera::main(Engine& engine) {
    return engine.cameras().mainCamera();
}

void Camera::onEnable() {
    engine().cameras().addCamera(*this);
}
void Camera::onDisable() {
    engine().cameras().removeCamera(*this);
}

float Camera::aspect() const {
    const glm::vec2 size = screenSize(engine());
    return size.x / size.y;
}

Ray Camera::viewportPointToRay(const glm::vec2& viewport) const {
    // Maps 0..1 to -1..1, which puts the view's centre at zero: viewport x 0.75 becomes 0.5.
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    Ray ray;
    if (orthographic) {
        // Parallel rays differ in origin, not direction. With size 5 and aspect 2, the right edge
        // starts 10 units to the side.
        const glm::vec3 local(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, nearClip);
        ray.origin = position + rotation * local;
        ray.direction = rotation * glm::vec3(0, 0, 1);
    } else {
        const float t = tanHalfFov(fieldOfView);
        const glm::vec3 local(ndc.x * t * aspect(), ndc.y * t, 1.0f);
        // local has z = 1, so scaling it by nearClip puts the origin exactly on the near plane.
        ray.origin = position + rotation * (local * nearClip);
        ray.direction = glm::normalize(rotation * local);
    }
    return ray;
}

Ray Camera::screenPointToRay(const glm::vec2& pixel) const {
    return viewportPointToRay(pixel / screenSize(engine()));
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    // Undoes the camera's translation, then its rotation, leaving p.z as depth along forward.
    // Scale plays no part, as in the ray methods.
    const glm::vec3 p = glm::inverse(transform().rotation()) * (world - transform().position());
    glm::vec2 ndc;
    if (orthographic) {
        ndc = glm::vec2(p.x / (orthographicSize * aspect()), p.y / orthographicSize);
    } else {
        // A point in the camera's own plane has no projection; keep the sign so it lands far out.
        constexpr float kMinDepth = 1e-6f;
        const float depth = std::abs(p.z) < kMinDepth ? (p.z < 0 ? -kMinDepth : kMinDepth) : p.z;
        const float t = tanHalfFov(fieldOfView);
        // Dividing by depth makes distant things small. With a 90 degree view and aspect 1, the
        // camera-space point (1, 0, 2) gives x = 1 / (2 * 1) = 0.5, which is viewport x 0.75.
        ndc = glm::vec2(p.x / (depth * t * aspect()), p.y / (depth * t));
    }
    // The depth returned is the true p.z, not the adjusted one used as divisor, so callers can
    // still tell front from behind by its sign.
    return glm::vec3(ndc * 0.5f + 0.5f, p.z);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    return glm::vec3(glm::vec2(v) * screenSize(engine()), v.z);
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    glm::vec3 local;
    if (orthographic) {
        local = glm::vec3(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, viewport.z);
    } else {
        const float t = tanHalfFov(fieldOfView);
        // The offsets are for depth 1, so multiplying by the wanted depth scales sideways reach
        // and distance together. Depth 0 gives the camera's own position for any viewport point.
        local = glm::vec3(ndc.x * t * aspect(), ndc.y * t, 1.0f) * viewport.z;
    }
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    return viewportToWorldPoint(glm::vec3(glm::vec2(screen) / screenSize(engine()), screen.z));
}

std::optional<glm::vec3> Camera::screenPointOnPlane(const glm::vec2& pixel, const glm::vec3& planePoint,
                                                    const glm::vec3& planeNormal) const {
    const Ray ray = screenPointToRay(pixel);
    // The rate at which the ray approaches the plane per unit travelled; near zero it is parallel
    // and the division below would blow up.
    const float along = glm::dot(ray.direction, planeNormal);
    if (std::abs(along) < 1e-6f)
        return std::nullopt;
    // A ray from height 10 pointing straight down at the ground plane with normal up has along =
    // -1, so distance = (0 - 10) / -1 = 10. The normal's sign and length cancel out.
    const float distance = glm::dot(planePoint - ray.origin, planeNormal) / along;
    if (distance < 0.0f)
        return std::nullopt;
    return ray.point(distance);
}

glm::mat4 Camera::viewMatrix() const {
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The one handedness change: our forward (+z) becomes OpenGL's -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, since the projection divides by both
    // near-dependent terms and their difference. A far of 0.1 with a near of 0.3 becomes 0.3003.
    const float nearZ = std::max(nearClip, 1e-4f);
    const float farZ = std::max(farClip, nearZ * 1.001f);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoRH_NO(-w, w, -h, h, nearZ, farZ);
    }
    // Going through tanHalfFov and back gives the clamped angle in radians, so drawing and picking
    // use the same field of view.
    return glm::perspectiveRH_NO(2.0f * std::atan(tanHalfFov(fieldOfView)), aspect(), nearZ, farZ);
}

} // namespace platform
