#pragma once
// The camera the scene is drawn through. Game code works in the world's own axes (x right, y up,
// z forward, left-handed) for rays and screen points; only viewMatrix() converts, for the OpenGL
// renderer: it mirrors z so that the camera looks down -z of the view space. That mirror is the one
// place the handedness changes, and projectionMatrix() is the usual right-handed OpenGL one
// (clip z from -1 at nearClip to +1 at farClip).
//
// Screen pixels have their origin at the bottom-left corner, y up; the screen size is the
// engine's (window or headless virtual screen). Viewport points run from (0, 0) bottom-left to
// (1, 1) top-right.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/camera/Ray.h"

#include <glm/glm.hpp>
#include <optional>

namespace platform {

class Camera : public Component {
public:
    static constexpr const char* typeName = "Camera";
    static void reflect(TypeBuilder<Camera>& t);

    // The enabled camera tagged "MainCamera", else the first enabled camera; empty when none.
    static Ref<Camera> main(Engine& engine);

    float fieldOfView = 60.0f;     // vertical, degrees (perspective)
    float nearClip = 0.3f;         // world units in front of the camera
    float farClip = 1000.0f;       // world units in front of the camera
    bool orthographic = false;     // parallel projection instead of perspective
    float orthographicSize = 5.0f; // half the view height in world units (orthographic)
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f}; // RGBA 0..1, what the renderer clears to

    // Width over height of the screen.
    float aspect() const;

    // A ray from the near plane through the pixel (bottom-left origin).
    Ray screenPointToRay(const glm::vec2& pixel) const;
    Ray viewportPointToRay(const glm::vec2& viewport) const;
    // Pixel x, y of a world point and its depth along the camera's forward in world units
    // (negative behind the camera).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    // The world point under the pixel (x, y) at screen.z world units in front of the camera, measured
    // along its forward: the inverse of worldToScreenPoint.
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
    // Where the ray through the pixel meets the plane through planePoint with that normal; nothing
    // when the ray runs along the plane or the plane lies behind the camera.
    std::optional<glm::vec3> screenPointOnPlane(const glm::vec2& pixel, const glm::vec3& planePoint,
                                                const glm::vec3& planeNormal) const;

    // For the renderer (see the note at the top of this file).
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace platform
