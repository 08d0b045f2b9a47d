/*
 * Reads the engine and the battle director afresh on each call and keeps no copy, so answers from
 * two different moments may not agree. A missing battle, store, camera or object comes back as
 * zero, an empty value or nullopt, never as an error, and callers have to test for that. The
 * screen queries go through the main camera, and seen() combines them: it projects an object,
 * drops what is off screen or covered, measures it, then casts a ray. The free functions at the
 * end work on the ground plane and share one angle convention.
 */
#include "autoplay/Eyes.h"

#include "battle/BattleReport.h"
#include "battle/Scene1Manager.h"
#include "battle/TargetMarkers.h"
#include "host/InputScript.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace autoplay {

const std::string& Eyes::scene() const {
    return engine_.activeSceneName();
}

std::string Eyes::state() const {
    return battle::currentStateName(engine_);
}

double Eyes::sceneTime() const {
    return engine_.time().sceneTime();
}

int Eyes::mission() const {
    const battle::Scene1Manager* m = director();
    return m ? m->inventoryCurrentMission : 0;
}

// The fallback also answers when the engine has no store at all.
int Eyes::stored(std::string_view key, int fallback) const {
    const platform::SettingsStore* store = engine_.store();
    return store ? store->getInt(key, fallback) : fallback;
}

// The whole parent chain has to be active, so an object under a hidden parent counts as absent.
ObjectRef Eyes::find(std::string_view name) const {
    ObjectRef o = engine_.scene().find(name);
    return o && o->activeInHierarchy() ? o : ObjectRef();
}

std::optional<glm::vec3> Eyes::position(std::string_view name) const {
    if (ObjectRef o = find(name))
        return o->transform().position();
    return std::nullopt;
}

bool Eyes::shown(std::string_view control) const {
    return host::InputScript::controlShown(engine_, control);
}

bool Eyes::buttonShown(std::string_view operation) const {
    return host::InputScript::buttonShown(engine_, operation);
}

// The text component must sit on the named object itself; children are not searched.
std::string Eyes::label(std::string_view name) const {
    const ObjectRef o = find(name);
    const auto* text = o ? o->getComponent<platform::Text>() : nullptr;
    return text ? text->text : std::string();
}

std::vector<ObjectRef> Eyes::tagged(std::string_view tag) const {
    std::vector<ObjectRef> out;
    for (const ObjectRef& o : engine_.scene().findAllWithTag(tag))
        if (o && o->activeInHierarchy())
            out.push_back(o);
    return out;
}

const battle::Scene1Manager* Eyes::director() const {
    return battle::Scene1Manager::find(engine_.scene()).get();
}

namespace {

// Keeps the order of the list and tests each reference before using it, so empty entries are
// dropped along with inactive objects.
std::vector<ObjectRef> alive(const std::vector<ObjectRef>& list) {
    std::vector<ObjectRef> out;
    for (const ObjectRef& o : list)
        if (o && o->activeInHierarchy())
            out.push_back(o);
    return out;
}

} // namespace

std::vector<ObjectRef> Eyes::playerPlanes() const {
    const battle::Scene1Manager* m = director();
    return m ? alive(m->PlayerCharecters) : std::vector<ObjectRef>{};
}

std::vector<ObjectRef> Eyes::enemyPlanes() const {
    const battle::Scene1Manager* m = director();
    return m ? alive(m->EnemyCharecters) : std::vector<ObjectRef>{};
}

std::vector<ObjectRef> Eyes::targets() const {
    // Fetched here rather than through director(), which hands out only a const pointer.
    battle::Scene1Manager* m = battle::Scene1Manager::find(engine_.scene()).get();
    return m ? alive(battle::missionTargets(*m)) : std::vector<ObjectRef>{};
}

glm::vec2 Eyes::screenSize() const {
    return {static_cast<float>(engine_.screenWidth()), static_cast<float>(engine_.screenHeight())};
}

glm::vec3 Eyes::viewPosition() const {
    const platform::Ref<platform::Camera> camera = engine_.cameras().mainCamera();
    return camera ? camera->transform().position() : glm::vec3(0.0f);
}

std::optional<glm::vec3> Eyes::onScreen(const glm::vec3& world) const {
    const platform::Ref<platform::Camera> camera = engine_.cameras().mainCamera();
    if (!camera)
        return std::nullopt;
    const glm::vec3 s = camera->worldToScreenPoint(world);
    // A point at or behind the camera still projects to some x and y, so depth has to be tested
    // before the pixel is used.
    if (s.z <= 0.0f)
        return std::nullopt;
    return s;
}

std::optional<glm::vec3> Eyes::groundUnder(glm::vec2 pixel, float height) const {
    const platform::Ref<platform::Camera> camera = engine_.cameras().mainCamera();
    if (!camera)
        return std::nullopt;
    return camera->screenPointOnPlane(pixel, glm::vec3(0.0f, height, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
}

bool Eyes::underControl(glm::vec2 pixel) const {
    return engine_.ui().pointerOverUi(pixel);
}

std::string Eyes::liveCamera() const {
    // During a blend the view belongs to neither camera, so no name is given that a caller could
    // act on too early.
    return engine_.cameras().isBlending() ? std::string() : engine_.cameras().liveCameraName();
}

std::vector<ObjectRef> Eyes::seen(std::string_view namePart, float minPixels) const {
    std::vector<ObjectRef> out;
    const platform::Ref<platform::Camera> camera = engine_.cameras().mainCamera();
    if (!camera)
        return out;
    const glm::vec2 screen = screenSize();
    const auto matches = engine_.scene().findAll([&](const platform::SceneObject& o) {
        return o.activeInHierarchy() && o.name().find(namePart) != std::string::npos;
    });
    for (const ObjectRef& o : matches) {
        // The middle of what a tap's ray meets, as a finger aims.
        platform::Bounds box{o->transform().position(), glm::vec3(0.0f)};
        // Without a collider the box stays a point of zero size, which measures 0 pixels across
        // and fails any positive minPixels.
        if (const auto* c = o->getComponentInChildren<platform::Collider>())
            box = c->bounds();
        const glm::vec3 s = camera->worldToScreenPoint(box.center);
        const glm::vec2 at(s.x, s.y);
        // The lower edges count as on screen and the upper ones do not: on a screen 1920 wide, x =
        // 0 passes and x = 1920 is dropped.
        if (s.z <= 0.0f || glm::any(glm::lessThan(at, glm::vec2(0.0f))) ||
            glm::any(glm::greaterThanEqual(at, screen)) || underControl(at))
            continue;
        float across = 0.0f; // the longest of the box's axes as they show
        for (int axis = 0; axis < 3; ++axis) {
            glm::vec3 half(0.0f);
            // Only one component is set, so the two ends are the centres of opposite faces. With
            // extents (5, 1, 2) the first pass measures between points 10 apart along x.
            half[axis] = box.extents[axis];
            const glm::vec3 a = camera->worldToScreenPoint(box.center - half);
            const glm::vec3 b = camera->worldToScreenPoint(box.center + half);
            across = std::max(across, glm::distance(glm::vec2(a), glm::vec2(b)));
        }
        if (across < minPixels)
            continue;
        platform::RaycastHit hit;
        // The ray goes through the pixel of the box's centre alone, so an object whose middle is
        // hidden is left out even when its edges show.
        if (!engine_.physics().raycast(camera->screenPointToRay(at), camera->farClip, hit) || !hit.collider)
            continue;
        const platform::SceneObject& first = hit.collider->object();
        // A hit on a child's collider counts as the object itself, since colliders may sit on its
        // parts.
        if (&first == o.get() || first.transform().isChildOf(o->transform()))
            out.push_back(o);
    }
    return out;
}

// Passing x before z to atan2 measures from +z: a forward of (1, 0, 0) gives atan2(1, 0), which is
// 90.
float headingOf(const platform::SceneObject& object) {
    const glm::vec3 forward = object.transform().rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// Uses the same convention as headingOf, so subtracting a heading gives the turn needed. That
// difference can pass 180 and needs wrapDegrees.
float bearing(const glm::vec3& from, const glm::vec3& to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

// Shifts by 180, takes the remainder and shifts back; fmod keeps the sign of its input, hence the
// added turn for negatives. 270 becomes 450, then 90, then -90; -190 becomes -10, then 350, then
// 170. Exactly 180 comes out as -180.
float wrapDegrees(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    return (degrees < 0.0f ? degrees + 360.0f : degrees) - 180.0f;
}

float groundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

} // namespace autoplay
