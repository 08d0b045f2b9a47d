#pragma once
// The free camera's touch control: one finger pans over the ground, two fingers pinch to zoom and
// twist to turn, inside a box of world bounds that is enforced every frame. On the desktop the mouse
// wheel zooms at the cursor, a right-button drag twists and a middle-button drag pans; with a plane
// chosen, the wheel and the right button move the plane's own camera nearer, farther and round it.

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/InputTypes.h"
#include "platform/ui/UiRect.h"

#include <glm/glm.hpp>

namespace turns {

// A plane in world space: points p with dot(normal, p) + distance == 0.
struct GroundPlane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; // unit
    float distance = 0.0f;              // metres, signed
};

class ScrollAndPinch : public platform::Component {
public:
    static constexpr const char* typeName = "ScrollAndPinch";
    static void reflect(platform::TypeBuilder<ScrollAndPinch>& t);

    float xLeftBorder = -1000.0f; // world x limits of the camera, metres
    float xRightBorder = 1000.0f;
    float yDownBorder = 20.0f; // world height limits, metres; only the zoom keeps to them
    float yUpBorder = 400.0f;
    float zDownBorder = -1000.0f; // world z limits, metres
    float zUpBorder = 1000.0f;
    platform::Ref<platform::VirtualCamera> virtualCamera; // the camera this moves
    platform::Ref<platform::Camera> mainCamera;     // turns screen points into rays; empty: the engine's main
    bool Rotate = true;                             // two fingers twist as well as pinch
    platform::Ref<platform::SceneObject> myPanelLR; // while shown, touches that start on it move nothing
    float wheelZoomStep = 1.15f;                    // zoom factor of one wheel step on the desktop
    float mouseTwistDegrees = 0.25f;                // degrees of twist per pixel of right-button drag
    float followNearest = 12.0f;   // metres: the nearest and farthest the mouse takes a following camera
    float followFarthest = 150.0f; // from its target

    GroundPlane Plane;                    // refreshed from this object's transform whenever a finger is down
    platform::ScreenRect rectTransformLR; // myPanelLR's rectangle, taken when created and again
                                          // whenever the screen changes size (resize, full screen)

    // The ground point under a screen point, or zero when the ray misses the plane.
    glm::vec3 PlanePosition(glm::vec2 screenPos) const;
    // How far the camera must move so the ground point under a moved finger stays under it.
    glm::vec3 PlanePositionDelta(const platform::Touch& touch) const;
    // Puts a camera that left the bounds 5 m back inside them (height is left alone).
    void takeCameraBackToZone();

    void awake() override;
    void update() override;

private:
    platform::Ref<platform::Camera> rayCamera() const;
    // Moves the camera towards the ground point `anchor` by `zoom` (above 1 closer), within the heights.
    void zoomTowards(const glm::vec3& anchor, float zoom);
    void twistAbout(const glm::vec3& pivot, float degrees);
    void mouseControls();
    // The ground point under a screen point; false when the ray misses the ground plane.
    bool groundUnder(glm::vec2 screenPos, glm::vec3& hit) const;
    // The wheel's steps and the right button's degrees, applied to a live camera that follows a target.
    void followCameraControls(platform::VirtualCamera& live, float steps, float twist);
    // Takes myPanelLR's rectangle afresh when the screen is not the size it was taken at (or the
    // panel is another).
    void refreshPanelRect();

    glm::vec2 lastMouse_{0.0f}; // pixels, where the right-button drag was at the last frame
    glm::vec2 lastPan_{0.0f};   // pixels, where the cursor was at the last frame (middle-button pan)
    glm::ivec2 rectScreen_{0};  // pixels, the screen size rectTransformLR was taken at
    platform::Ref<platform::SceneObject> rectPanel_; // the panel it was taken from
};

} // namespace turns
