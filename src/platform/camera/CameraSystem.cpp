/*
 * Chooses which virtual camera is live and copies its pose and field of view to the main camera.
 * Components register themselves in two lists of references, and whatever can alter the choice
 * raises changes_, which lets liveCamera reuse its last answer. resolve first lets the usable
 * virtual cameras update their poses, then reads the live one and either cuts or blends to it.
 */
#include "platform/camera/CameraSystem.h"

#include "platform/Scene.h"

#include <algorithm>

namespace platform {

namespace {
// Enabled, and not on its way out at the end of this frame.
bool usable(const Component& c) {
    return c.isActiveAndEnabled() && !c.destroyRequested() && !c.object().destroyRequested();
}

template <class T> void addOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.emplace_back(&item);
}
} // namespace

CameraSystem::~CameraSystem() = default;

void CameraSystem::addCamera(Camera& camera) {
    addOnce(cameras_, camera);
}

void CameraSystem::removeCamera(Camera& camera) {
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c == &camera; });
}

void CameraSystem::addVirtualCamera(VirtualCamera& camera) {
    addOnce(virtualCameras_, camera);
    // The fresh stamp lets a newly enabled camera win over older ones of equal priority; moveToTop
    // also raises changes_, so the cached choice is redone.
    moveToTop(camera);
}

void CameraSystem::removeVirtualCamera(VirtualCamera& camera) {
    std::erase_if(virtualCameras_, [&](const Ref<VirtualCamera>& c) { return !c || c == &camera; });
    ++changes_;
}

void CameraSystem::moveToTop(VirtualCamera& camera) {
    camera.activationOrder_ = ++activationCounter_;
    ++changes_;
}

Ref<Camera> CameraSystem::mainCamera() const {
    // Remembered as the fallback while the walk goes on, since a tagged camera later in the list
    // still takes precedence.
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : cameras_) {
        Camera* c = ref.get();
        if (!c || !usable(*c))
            continue;
        if (c->object().compareTag("MainCamera"))
            return Ref<Camera>(c);
        if (!first)
            first = c;
    }
    return Ref<Camera>(first);
}

Ref<VirtualCamera> CameraSystem::liveCamera() const {
    // The destroy stamp is compared too because a destroy request makes a camera unusable without
    // touching changes_. Finding no camera is cached as well: live_ is empty and liveFound_ false,
    // which agree.
    if (liveAtChanges_ == changes_ && liveAtDestroys_ == Scene::destroyRequestStamp() &&
        bool(live_) == liveFound_)
        return live_;
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : virtualCameras_) {
        VirtualCamera* c = ref.get();
        if (!c || !usable(*c))
            continue;
        // Of two cameras with priority 10 and activation stamps 3 and 5, the one stamped 5 wins.
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->activationOrder() > best->activationOrder()))
            best = c;
    }
    live_ = Ref<VirtualCamera>(best);
    liveFound_ = best != nullptr;
    liveAtChanges_ = changes_;
    liveAtDestroys_ = Scene::destroyRequestStamp();
    return live_;
}

std::string CameraSystem::liveCameraName() const {
    const Ref<VirtualCamera> live = liveCamera();
    return live ? live->name() : std::string();
}

void CameraSystem::resolve(float dt) {
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });

    // Only the live shot is seen; the others keep what a switch to them needs (see keepPose).
    const Ref<VirtualCamera> live = liveCamera();
    const VirtualCamera* liveOne = live.get();
    bool deadOnes = false;
    // Poses are brought up to date before the live transform is read below, or the main camera
    // would trail by a frame. Dead entries are just noted here and erased after the walk.
    for (std::size_t i = 0; i < virtualCameras_.size(); ++i) {
        VirtualCamera* c = virtualCameras_[i].get();
        deadOnes = deadOnes || !c;
        if (c && usable(*c))
            c->keepPose(dt, c == liveOne);
    }
    if (deadOnes)
        std::erase_if(virtualCameras_, [](const Ref<VirtualCamera>& c) { return !c; });

    const Ref<Camera> main = mainCamera();
    if (!live || !main) {
        // Stored even without a main camera, so one that appears later takes the current shot at
        // once rather than blending to it.
        lastLive_ = live;
        blend_.active = false;
        return;
    }
    Transform& mt = main->transform();
    if (live != lastLive_) {
        // The first shot, and every shot without a blend time, is a cut.
        blend_.active = lastLive_ && blendTime > 0.0f;
        blend_.elapsed = 0.0f;
        // Starts from where the main camera is now, so a switch in the middle of a blend continues
        // from the view on screen without a jump.
        blend_.fromPosition = mt.position();
        blend_.fromRotation = mt.rotation();
        blend_.fromFieldOfView = main->fieldOfView;
        lastLive_ = live;
    }
    const Transform& lt = live->transform();
    glm::vec3 position = lt.position();
    glm::quat rotation = lt.rotation();
    float fov = live->fieldOfView;
    if (blend_.active) {
        blend_.elapsed += std::max(dt, 0.0f);
        // Capped at 1, so a long frame ends the blend on the target. With blendTime 2 and 0.5
        // elapsed, t is 0.25 and s is 0.0625 * 2.5, about 0.156.
        const float t = std::min(blend_.elapsed / blendTime, 1.0f);
        const float s = t * t * (3.0f - 2.0f * t); // eases in and out
        // The end point is the live pose of this frame, so the blend follows a shot that is itself
        // moving.
        position = glm::mix(blend_.fromPosition, position, s);
        rotation = glm::slerp(blend_.fromRotation, rotation, s);
        fov = glm::mix(blend_.fromFieldOfView, fov, s);
        blend_.active = t < 1.0f;
    }
    mt.setPositionAndRotation(position, rotation);
    main->fieldOfView = fov;
}

} // namespace platform
