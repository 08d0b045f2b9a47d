#include "turns/BombAim.h"

#include "battle/Scene1Manager.h"
#include "game/SceneSteps.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"

#include <cmath>
#include <glm/gtx/quaternion.hpp>

using battle::GameStatus;

namespace turns {

namespace {

constexpr int kStepsPerRay = 10; // steps of the fall one ray covers; the path bends little in 0.2 s
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// The layers a body on this layer meets.
int layersMetBy(const platform::PhysicsWorld& world, int layer) {
    unsigned mask = 0;
    for (int other = 0; other < platform::PhysicsWorld::kLayerCount; ++other)
        if (world.layersCollide(layer, other))
            mask |= 1u << other;
    return static_cast<int>(mask);
}

// The nearest solid thing on the segment that the bomb would stop on.
std::optional<BombLanding> firstStop(platform::PhysicsWorld& world, const BombRelease& release, int mask,
                                     const glm::vec3& from, const glm::vec3& to) {
    const float length = glm::distance(from, to);
    if (!(length > 0.0f))
        return std::nullopt;
    const platform::Ray ray{from, (to - from) / length};
    for (const platform::RaycastHit& hit : world.raycastAll(ray, length, mask)) {
        if (release.carrier && hit.rigidbody.get() == release.carrier)
            continue;
        if (hit.object && hit.object->compareTag("Player"))
            continue;
        return BombLanding{hit.point, hit.normal};
    }
    return std::nullopt;
}

// Bombs can go from the pick of a plane until its flight ends (the weapon buttons' span); the bomb's
// own fall, the pauses of the rocket code and the crash states lie outside it.
bool bombsCanDropIn(GameStatus state) {
    const int s = static_cast<int>(state);
    return s >= static_cast<int>(GameStatus::PLAYER_CHOOSING_PLANE_End) &&
           s <= static_cast<int>(GameStatus::PLAYER_PLANE_MOVE_End);
}

} // namespace

std::optional<BombLanding> predictBombLanding(platform::PhysicsWorld& world, const BombRelease& release,
                                              float maxSeconds) {
    constexpr float dt = platform::Time::kFixedDeltaTime;
    const float keep = platform::Rigidbody::dragFactor(release.drag, dt);
    const glm::vec3 gravity = release.useGravity ? world.gravity() : glm::vec3(0.0f);
    const int mask = layersMetBy(world, release.layer);
    const int steps = static_cast<int>(std::ceil(maxSeconds / dt));
    glm::vec3 position = release.position, velocity = release.velocity, rayStart = position;
    for (int i = 1; i <= steps; ++i) {
        // The world's step: our drag first, then gravity into the velocity, then the move with it.
        velocity *= keep;
        velocity += gravity * dt;
        position += velocity * dt;
        if (i % kStepsPerRay != 0 && i != steps)
            continue;
        if (auto stop = firstStop(world, release, mask, rayStart, position))
            return stop;
        rayStart = position;
    }
    return std::nullopt;
}

void BombAim::reflect(platform::TypeBuilder<BombAim>& t) {
    t.field("marker", &BombAim::marker)
        .field("dropLine", &BombAim::dropLine)
        .field("groundLift", &BombAim::groundLift)
        .field("maxFallSeconds", &BombAim::maxFallSeconds);
}

void BombAim::start() {
    scm = battle::Scene1Manager::find(object().scene());
    show(false);
}

std::optional<BombRelease> BombAim::releaseNow() const {
    if (!scm)
        return std::nullopt;
    const battle::Scene1Manager& m = *scm;
    if (m.inventoryPlayerCommonBombs <= 0 || m.playerPlaneIsPaused || !bombsCanDropIn(m.gameStatus) ||
        !m.activePlayerPlane || !m.activePlayerPlane->activeInHierarchy() || !m.playerPlaneBombTemplate)
        return std::nullopt;
    const auto* bomb = m.playerPlaneBombTemplate->getComponent<platform::Rigidbody>();
    if (!bomb)
        return std::nullopt;
    BombRelease release;
    // The bomb is a copy of the template at the plane's pose. The drop holds the plane still first,
    // and the copy starts at rest: it leaves with no speed of its own.
    release.position = m.activePlayerPlane->transform().position();
    release.velocity = glm::vec3(0.0f);
    release.drag = bomb->drag;
    release.useGravity = bomb->useGravity;
    release.layer = m.playerPlaneBombTemplate->layer();
    release.carrier = game::bodyOf(m.activePlayerPlane);
    return release;
}

void BombAim::lateUpdate() {
    if (!engine().framesDrawn())
        return; // the marker is only seen, and the prediction costs many ray casts a frame
    const std::optional<BombRelease> release = releaseNow();
    std::optional<BombLanding> landing;
    if (release)
        landing = predictBombLanding(engine().physics(), *release, maxFallSeconds);
    if (!landing) {
        landing_.reset();
        show(false);
        return;
    }
    landing_ = landing->point;
    if (marker)
        marker->transform().setPositionAndRotation(landing->point + landing->normal * groundLift,
                                                   glm::rotation(kUp, landing->normal));
    if (dropLine) {
        const glm::vec3 up = release->position - landing->point;
        const float length = glm::length(up);
        platform::Transform& line = dropLine->transform();
        line.setPositionAndRotation(landing->point,
                                    length > 0.0f ? glm::rotation(kUp, up / length) : glm::quat(1, 0, 0, 0));
        line.setLocalScale({1.0f, length, 1.0f});
    }
    show(true);
}

void BombAim::show(bool visible) {
    for (const platform::Ref<platform::SceneObject>& o : {marker, dropLine})
        if (o && o->activeSelf() != visible)
            o->setActive(visible);
}

} // namespace turns
