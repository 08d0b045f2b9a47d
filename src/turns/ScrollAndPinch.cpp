/*
 * Turns fingers, mouse and held keys into moves of a virtual camera above a ground plane. Screen
 * points are cast as rays onto that plane, so drags, pinches and twists are measured in world
 * units. update() handles touches, then the mouse, then pulls the camera back over the allowed
 * area, and applies keys last. Plane is shared by the helpers and must be set before they cast a
 * ray: update() does so when there are touches, mouseControls() when there are none.
 */
#include "turns/ScrollAndPinch.h"

#include "battle/Scene1Manager.h"
#include "platform/Engine.h"
#include "platform/camera/CameraSystem.h"
#include "platform/input/Input.h"

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

namespace turns {

namespace {

constexpr float kBackInside = 5.0f;              // metres a corrected camera lands inside the border
constexpr float kMinTwistMove = 9.99999944e-11f; // squared metres the second finger must move to twist
constexpr float kMaxZoom = 10.0f;                // a pinch step beyond this is noise
constexpr float kDegenerateAngle = 1e-15f;       // below this the vectors have no angle
constexpr float kKeyStep = 5.0f;                 // metres per frame a held key moves the camera

// Solves dot(normal, point) + distance = 0 along the ray. From (0,10,0) straight down onto the
// plane y = 0, denom is -1 and t is 10. When it returns false, hit is left unchanged.
bool rayOnPlane(const platform::Ray& ray, const GroundPlane& plane, glm::vec3& hit) {
    const float denom = glm::dot(ray.direction, plane.normal);
    // A ray parallel to the plane never meets it, and the division below would blow up.
    if (std::abs(denom) < 1e-6f)
        return false;
    const float t = -(glm::dot(ray.origin, plane.normal) + plane.distance) / denom;
    // The plane is behind the ray's origin, as when the camera looks at the sky.
    if (t <= 0.0f)
        return false;
    hit = ray.point(t);
    return true;
}

// Unsigned angle between two vectors in degrees; 0 when either has no length.
float angleDegrees(const glm::vec3& u, const glm::vec3& w) {
    const float denom = std::sqrt(glm::dot(u, u) * glm::dot(w, w));
    if (denom < kDegenerateAngle)
        return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    return glm::degrees(std::acos(glm::clamp(glm::dot(u, w) / denom, -1.0f, 1.0f)));
}

} // namespace

void ScrollAndPinch::reflect(platform::TypeBuilder<ScrollAndPinch>& t) {
    t.field("xLeftBorder", &ScrollAndPinch::xLeftBorder);
    t.field("xRightBorder", &ScrollAndPinch::xRightBorder);
    t.field("yDownBorder", &ScrollAndPinch::yDownBorder);
    t.field("yUpBorder", &ScrollAndPinch::yUpBorder);
    t.field("zDownBorder", &ScrollAndPinch::zDownBorder);
    t.field("zUpBorder", &ScrollAndPinch::zUpBorder);
    t.field("virtualCamera", &ScrollAndPinch::virtualCamera);
    t.field("mainCamera", &ScrollAndPinch::mainCamera);
    t.field("Rotate", &ScrollAndPinch::Rotate);
    t.field("myPanelLR", &ScrollAndPinch::myPanelLR);
    t.field("wheelZoomStep", &ScrollAndPinch::wheelZoomStep);
    t.field("mouseTwistDegrees", &ScrollAndPinch::mouseTwistDegrees);
    t.field("followNearest", &ScrollAndPinch::followNearest);
    t.field("followFarthest", &ScrollAndPinch::followFarthest);
    t.op("takeCameraBackToZone", &ScrollAndPinch::takeCameraBackToZone);
}

void ScrollAndPinch::awake() {
    refreshPanelRect();
}

// Keeps the panel's screen rectangle cached and reads it again only when the window size or the
// panel reference has changed.
void ScrollAndPinch::refreshPanelRect() {
    const glm::ivec2 screen(engine().screenWidth(), engine().screenHeight());
    if (screen == rectScreen_ && myPanelLR == rectPanel_)
        return;
    // Remembered even when no rectangle is found, so a panel without a UiRect is not searched
    // again at every touch.
    rectScreen_ = screen;
    rectPanel_ = myPanelLR;
    if (myPanelLR)
        if (auto* rect = myPanelLR->getComponent<platform::UiRect>())
            rectTransformLR = rect->screenRect();
}

platform::Ref<platform::Camera> ScrollAndPinch::rayCamera() const {
    return mainCamera ? mainCamera : engine().cameras().mainCamera();
}

glm::vec3 ScrollAndPinch::PlanePosition(glm::vec2 screenPos) const {
    glm::vec3 hit{0.0f};
    if (auto cam = rayCamera(); cam && rayOnPlane(cam->screenPointToRay(screenPos), Plane, hit))
        return hit;
    // A miss gives the origin, which looks like a real hit there. Code that has to tell them apart
    // uses groundUnder().
    return glm::vec3(0.0f);
}

glm::vec3 ScrollAndPinch::PlanePositionDelta(const platform::Touch& touch) const {
    if (touch.phase != platform::TouchPhase::Moved)
        return glm::vec3(0.0f);
    auto cam = rayCamera();
    glm::vec3 before{0.0f}, now{0.0f};
    // Before minus now, because the camera moves against the finger to keep the ground under it: a
    // drag from x = 3 to x = 5 gives -2.
    if (cam && rayOnPlane(cam->screenPointToRay(touch.position - touch.deltaPosition), Plane, before) &&
        rayOnPlane(cam->screenPointToRay(touch.position), Plane, now))
        return before - now;
    return glm::vec3(0.0f);
}

// Corrects x and z only; height is limited in zoomTowards(). With a left border of -100, a camera
// at -103 lands at -95. The area must be at least 5 m across each way, or a correction would
// overshoot the opposite border.
void ScrollAndPinch::takeCameraBackToZone() {
    if (!virtualCamera)
        return;
    platform::Transform& t = virtualCamera->transform();
    // Each setter reads the position afresh, so a correction in z keeps the one just made in x.
    auto setX = [&](float x) { t.setPosition({x, t.position().y, t.position().z}); };
    auto setZ = [&](float z) { t.setPosition({t.position().x, t.position().y, z}); };
    if (t.position().x < xLeftBorder)
        setX(xLeftBorder + kBackInside);
    if (t.position().x > xRightBorder)
        setX(xRightBorder - kBackInside);
    if (t.position().z > zUpBorder)
        setZ(zUpBorder - kBackInside);
    if (t.position().z < zDownBorder)
        setZ(zDownBorder + kBackInside);
}

// Scales the camera's offset from the anchor by 1 / zoom. Fingers spread from 2 m to 4 m apart
// give zoom 2, and a camera 40 m above the anchor comes down to 20 m. The caller must rule out a
// zoom of 0.
void ScrollAndPinch::zoomTowards(const glm::vec3& anchor, float zoom) {
    platform::Transform& t = virtualCamera->transform();
    const glm::vec3 next = anchor + (t.position() - anchor) / zoom;
    // A step that would leave the height range is dropped whole, so the camera may stop short of
    // the limit.
    if (next.y >= yDownBorder && next.y <= yUpBorder)
        t.setPosition(next);
}

void ScrollAndPinch::twistAbout(const glm::vec3& pivot, float degrees) {
    platform::Transform& t = virtualCamera->transform();
    const glm::quat q = glm::angleAxis(glm::radians(degrees), Plane.normal);
    // Position and orientation turn by the same rotation, which keeps the pivot at the same place
    // in the view.
    t.setPositionAndRotation(pivot + q * (t.position() - pivot), q * t.rotation());
}

void ScrollAndPinch::update() {
    if (!virtualCamera)
        return;
    platform::Input& in = engine().input();
    const int touches = in.touchCount();
    if (touches >= 1) {
        // The ground is the plane through this object at right angles to its up axis. An upright
        // object at y = 2 gives distance -2, and every point at that height satisfies the
        // equation.
        Plane.normal = transform().up();
        Plane.distance = -glm::dot(Plane.normal, transform().position());

        const platform::Touch& first = in.touch(0);
        refreshPanelRect(); // the panel moves on screen when the window changes size
        // Only the first finger is tested. Returning here also skips the mouse, the pull-back and
        // the keys for this frame.
        if (rectTransformLR.contains(first.position) && myPanelLR && myPanelLR->activeInHierarchy())
            return;
        const glm::vec3 delta = PlanePositionDelta(first);
        const glm::vec3 p = virtualCamera->transform().position();
        // A pan that would leave the box is dropped whole, not clipped.
        if (first.phase == platform::TouchPhase::Moved && p.z + delta.z >= zDownBorder &&
            p.z + delta.z <= zUpBorder && p.x + delta.x >= xLeftBorder && p.x + delta.x <= xRightBorder)
            virtualCamera->transform().setPosition(p + delta);
    }
    if (touches >= 2) {
        const platform::Touch& a = in.touch(0);
        const platform::Touch& b = in.touch(1);
        const glm::vec3 pos1 = PlanePosition(a.position), pos2 = PlanePosition(b.position);
        // Where each finger was a frame ago, cast with the present camera, so the ratio below
        // measures the movement of the fingers alone.
        const glm::vec3 pos1b = PlanePosition(a.position - a.deltaPosition);
        const glm::vec3 pos2b = PlanePosition(b.position - b.deltaPosition);
        const float zoom = glm::distance(pos1, pos2) / glm::distance(pos1b, pos2b);
        // Also catches bad divisions: equal former points give infinity, which exceeds the limit,
        // or NaN when the present points are equal too, as when all four rays miss. A zoom of 0
        // would make zoomTowards() divide by zero.
        if (zoom == 0.0f || zoom > kMaxZoom || std::isnan(zoom))
            return;
        zoomTowards(pos1, zoom);
        const glm::vec3 moved = pos2b - pos2;
        if (Rotate && glm::dot(moved, moved) >= kMinTwistMove) {
            const glm::vec3 u = pos2 - pos1, w = pos2b - pos1b;
            // angleDegrees() has no sign, so the cross product supplies it. The turn leads from
            // the present finger line back to the former one, and the ground seems to turn with
            // the fingers. With up as normal, present (1,0,0) and former (0,0,1) give -90 degrees.
            const float sign = glm::dot(glm::cross(u, w), Plane.normal) >= 0.0f ? 1.0f : -1.0f;
            twistAbout(pos1, angleDegrees(u, w) * sign);
        }
    }
    mouseControls();
    // Comes before the keys, so a key step across a border stays until a later update pulls the
    // camera back.
    takeCameraBackToZone();

    // Held keys fly the camera in world space: a development aid on devices with a keyboard.
    struct KeyMove {
        platform::Key key;
        glm::vec3 step;
    };
    static constexpr std::array<KeyMove, 6> kKeys{{{platform::Key::W, {0, 0, kKeyStep}},
                                                   {platform::Key::S, {0, 0, -kKeyStep}},
                                                   {platform::Key::D, {kKeyStep, 0, 0}},
                                                   {platform::Key::A, {-kKeyStep, 0, 0}},
                                                   {platform::Key::Q, {0, -kKeyStep, 0}},
                                                   {platform::Key::E, {0, kKeyStep, 0}}}};
    // The step is not scaled by time: at 60 frames per second a held key covers 300 m each second.
    // Keys held together add up.
    for (const KeyMove& k : kKeys)
        if (in.getKey(k.key))
            virtualCamera->transform().translate(k.step, true);
}

// The desktop's stand-ins for fingers: the wheel pinches about the ground point under the cursor,
// a right-button drag twists about the ground point at the middle of the screen and a middle-button
// drag pans. While another camera that follows something is live (a chosen plane's), the wheel and
// the right button move that one instead: nearer or farther, round its target.
void ScrollAndPinch::mouseControls() {
    platform::Input& in = engine().input();
    const glm::vec2 mouse = in.mousePosition();
    // With a finger down, update() has already set the plane in this frame.
    if (in.touchCount() == 0) {
        Plane.normal = transform().up();
        Plane.distance = -glm::dot(Plane.normal, transform().position());
    }
    const float steps = in.mouseScrollDelta().y;
    float twist = 0.0f;
    // The press only stores the starting point; otherwise the distance covered since the last drag
    // would arrive as one sudden twist.
    if (in.getMouseButtonDown(platform::kMouseRight))
        lastMouse_ = mouse;
    else if (in.getMouseButton(platform::kMouseRight) && mouse.x != lastMouse_.x) {
        twist = (mouse.x - lastMouse_.x) * mouseTwistDegrees;
        lastMouse_ = mouse;
    }
    const glm::vec2 pan =
        in.getMouseButton(platform::kMouseMiddle) && !in.getMouseButtonDown(platform::kMouseMiddle)
            ? mouse - lastPan_
            : glm::vec2(0.0f);
    // Stored on every call, button held or not, so a pan covers the movement since the previous
    // call only.
    lastPan_ = mouse;

    if (const platform::Ref<platform::VirtualCamera> live = engine().cameras().liveCamera();
        live && live != virtualCamera && live->follow && live->lookAt) {
        followCameraControls(*live, steps, twist);
        // The free camera stays put while another one is steered, so a middle-button pan is
        // dropped here too.
        return;
    }
    // The wheel factor is a power of the step: with wheelZoomStep 1.1, two notches give 1.21 and
    // come nearer, and minus two give 1 / 1.21 and move away.
    glm::vec3 anchor{0.0f};
    const glm::vec2 centre(engine().screenWidth() * 0.5f, engine().screenHeight() * 0.5f);
    // Over the sky the cursor has no ground point: the wheel then zooms about the middle's.
    if (steps != 0.0f && (groundUnder(mouse, anchor) || groundUnder(centre, anchor)))
        zoomTowards(anchor, std::pow(wheelZoomStep, steps));
    // Overwrites the anchor with the ground at the screen's centre, so the twist does not turn
    // about the wheel's cursor point.
    if (twist != 0.0f && groundUnder(centre, anchor))
        twistAbout(anchor, twist);
    if (pan != glm::vec2(0.0f)) {
        // The drag is dressed up as a moved finger so that PlanePositionDelta() can measure it,
        // and the same all-or-nothing border rule follows.
        platform::Touch drag;
        drag.phase = platform::TouchPhase::Moved;
        drag.position = mouse;
        drag.deltaPosition = pan;
        const glm::vec3 delta = PlanePositionDelta(drag);
        const glm::vec3 p = virtualCamera->transform().position();
        if (p.z + delta.z >= zDownBorder && p.z + delta.z <= zUpBorder && p.x + delta.x >= xLeftBorder &&
            p.x + delta.x <= xRightBorder)
            virtualCamera->transform().setPosition(p + delta);
    }
}

bool ScrollAndPinch::groundUnder(glm::vec2 screenPos, glm::vec3& hit) const {
    const auto cam = rayCamera();
    return cam && rayOnPlane(cam->screenPointToRay(screenPos), Plane, hit);
}

// Changes the follow offset, not the camera's position, so the new distance and angle hold
// relative to the moving target.
void ScrollAndPinch::followCameraControls(platform::VirtualCamera& live, float steps, float twist) {
    glm::vec3 offset = live.followOffset;
    const float length = glm::length(offset);
    // Written as a negation so that NaN is turned away along with a zero offset, which could not
    // be divided by.
    if (!(length > 0.0f))
        return;
    // Only the length changes, not the direction. An offset of 20 with factor 2 asks for 10; if
    // followNearest is 12 the offset is scaled by 12 / 20 = 0.6.
    if (steps != 0.0f)
        offset *= glm::clamp(length / std::pow(wheelZoomStep, steps), followNearest, followFarthest) / length;
    // Turning about the vertical axis keeps both the height and the length of the offset.
    if (twist != 0.0f)
        offset = glm::angleAxis(glm::radians(twist), glm::vec3(0.0f, 1.0f, 0.0f)) * offset;
    live.followOffset = offset;
}

} // namespace turns

namespace battle {

void Scene1Manager::switchToVcam_Free_Camera() {
    if (vCam_Free)
        vCam_Free->moveToTopOfPrioritySubqueue();
    else
        spdlog::warn("CAMERA: no vCam_Free to switch to");
}

} // namespace battle
