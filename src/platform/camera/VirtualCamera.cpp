/*
 * Works out a shot's pose from its follow and look-at targets and eases the transform towards it.
 * keepPose is the per-frame entry: a live shot is posed every time, while a waiting one does as
 * little as it can. A damped waiting shot whose inputs rest only adds up time in easingOwed_,
 * which updatePose later settles in one step. Watching the targets makes the check for rest cheap,
 * and the watch must be released when the shot goes live or is disabled.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/Engine.h"
#include "platform/camera/CameraSystem.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// The rotation whose forward points along dir, up as close to the world's as possible (the same
// construction Transform::lookAt uses).
glm::quat lookRotation(const glm::vec3& dir) {
    // Needs a dir of non-zero length; wantedPose checks that before calling.
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
    if (glm::dot(r, r) < 1e-12f) // straight up or down
        r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    // The columns are right, up and forward. For f = (0, 0, 1), r is (1, 0, 0) and the up column
    // (0, 1, 0), which is no rotation.
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}
} // namespace

// An unknown word returns false and leaves out as it was.
bool parseEnum(std::string_view text, CameraBinding& out) {
    if (text == "world")
        return out = CameraBinding::World, true;
    if (text == "targetLocal")
        return out = CameraBinding::TargetLocal, true;
    return false;
}

void VirtualCamera::reflect(TypeBuilder<VirtualCamera>& t) {
    t.field("follow", &VirtualCamera::follow)
        .field("lookAt", &VirtualCamera::lookAt)
        .field("followOffset", &VirtualCamera::followOffset)
        .field("bindingMode", &VirtualCamera::bindingMode)
        .field("fieldOfView", &VirtualCamera::fieldOfView)
        .field("priority", &VirtualCamera::priority_)
        .field("damping", &VirtualCamera::damping)
        .op("moveToTopOfPrioritySubqueue", &VirtualCamera::moveToTopOfPrioritySubqueue);
}

void VirtualCamera::onEnable() {
    // Makes the next easeTo snap to the wanted pose instead of gliding from wherever the shot was
    // when disabled.
    poseValid_ = false;
    engine().cameras().addVirtualCamera(*this);
}

void VirtualCamera::onDisable() {
    unwatchTargets();
    engine().cameras().removeVirtualCamera(*this);
}

void VirtualCamera::setPriority(int priority) {
    if (priority == priority_)
        return;
    priority_ = priority;
    // A disabled camera is not in the running, and enabling it invalidates the cached choice
    // anyway.
    if (isActiveAndEnabled())
        engine().cameras().priorityChanged();
}

void VirtualCamera::moveToTopOfPrioritySubqueue() {
    engine().cameras().moveToTop(*this);
}

bool VirtualCamera::isLive() const {
    return engine().cameras().liveCamera() == this;
}

bool VirtualCamera::Inputs::operator==(const Inputs& o) const {
    // The had flags reveal a target that died since, even if the references themselves still
    // compare equal. Field of view is left out because the pose does not depend on it.
    return follow == o.follow && lookAt == o.lookAt && hadFollow == o.hadFollow && hadLookAt == o.hadLookAt &&
           followOffset == o.followOffset && bindingMode == o.bindingMode && stamp == o.stamp;
}

VirtualCamera::Inputs VirtualCamera::inputs() const {
    Inputs in{follow,
              lookAt,
              bool(follow),
              bool(lookAt),
              followOffset,
              bindingMode,
              transform().hierarchyVersion()};
    // Folds the camera's and both targets' versions into the largest, so one number stands for the
    // three transforms.
    if (SceneObject* f = follow.get())
        in.stamp = std::max(in.stamp, f->transform().hierarchyVersion());
    if (SceneObject* l = lookAt.get())
        in.stamp = std::max(in.stamp, l->transform().hierarchyVersion());
    return in;
}

void VirtualCamera::wantedPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = transform();
    position = t.position();
    if (SceneObject* target = follow.get()) {
        const Transform& ft = target->transform();
        // With the target at (3, 0, 0) and offset (0, 5, -10), World gives (3, 5, -10). If the
        // target is turned 90 degrees about y, TargetLocal turns the offset to (-10, 5, 0) and
        // gives (-7, 5, 0).
        position = ft.position() +
                   (bindingMode == CameraBinding::TargetLocal ? ft.rotation() * followOffset : followOffset);
    }
    rotation = t.rotation();
    if (SceneObject* target = lookAt.get()) {
        // Aims from the wanted position, not the current one, so the rotation fits the place the
        // camera is easing to. With target and camera at the same spot there is no direction, and
        // the present rotation stays.
        const glm::vec3 dir = target->transform().position() - position;
        if (glm::dot(dir, dir) > 1e-12f)
            rotation = lookRotation(dir);
    }
}

void VirtualCamera::easeTo(glm::vec3 position, glm::quat rotation, float dt) {
    Transform& t = transform();
    if (poseValid_ && damping > 0.0f) {
        // Frame-rate independent easing towards the wanted pose.
        const float k = 1.0f - std::exp(-std::max(dt, 0.0f) / damping);
        position = glm::mix(t.position(), position, k);
        rotation = glm::slerp(t.rotation(), rotation, k);
    }
    poseValid_ = true;
    t.setPositionAndRotation(position, rotation);
}

void VirtualCamera::updatePose(float dt) {
    // Uses the wanted pose stored by the last update, so it must run before wantedPose overwrites
    // it. Two seconds owed at damping 0.5 cover 1 - e^-4, about 98% of the distance.
    if (easingOwed_ > 0.0f && poseValid_) {
        // The frames in which nothing moved, as one step toward the pose they all eased to.
        easeTo(wantedPosition_, wantedRotation_, easingOwed_);
    }
    easingOwed_ = 0.0f;
    // A camera placed by hand keeps its transform untouched (its change stamp stays put too).
    if (!follow && !lookAt) {
        poseValid_ = true;
        return;
    }
    wantedPose(wantedPosition_, wantedRotation_);
    easeTo(wantedPosition_, wantedRotation_, dt);
    // Taken after the move, so the stamp includes the camera's own new transform and the next
    // comparison does not mistake it for outside change.
    posedWith_ = inputs();
}

bool VirtualCamera::quietSinceLastLook() const {
    // The watched targets neither moved nor died, so only this camera's own fields and transform can
    // differ from the last look.
    return watching_ && lookedAt_ == Transform::watchedChangeStamp() && follow.sameHandle(watchedFollow_) &&
           lookAt.sameHandle(watchedLookAt_) && followOffset == posedWith_.followOffset &&
           bindingMode == posedWith_.bindingMode && transform().hierarchyVersion() == ownVersion_;
}

void VirtualCamera::watchTargets() {
    // Registers again just when a target was swapped. The old pair is released first, so watch and
    // unwatch calls stay balanced, also when both references name the same object.
    if (!watching_ || !follow.sameHandle(watchedFollow_) || !lookAt.sameHandle(watchedLookAt_)) {
        unwatchTargets();
        watchedFollow_ = follow;
        watchedLookAt_ = lookAt;
        for (const Ref<SceneObject>* target : {&watchedFollow_, &watchedLookAt_})
            if (SceneObject* o = target->get())
                o->transform().watch();
        watching_ = true;
    }
    // Callers get here after any pose update, so the camera's own move is already part of what is
    // remembered.
    lookedAt_ = Transform::watchedChangeStamp();
    ownVersion_ = transform().hierarchyVersion();
}

void VirtualCamera::unwatchTargets() {
    if (!watching_)
        return;
    // Works on the stored references, not follow and lookAt, which may have been reassigned since
    // watching began.
    for (const Ref<SceneObject>* target : {&watchedFollow_, &watchedLookAt_})
        if (SceneObject* o = target->get())
            o->transform().unwatch();
    watchedFollow_.reset();
    watchedLookAt_.reset();
    watching_ = false;
}

void VirtualCamera::keepPose(float dt, bool live) {
    // poseValid_ is required because owed time means nothing without a pose to ease from.
    if (!live && damping > 0.0f && poseValid_ && quietSinceLastLook()) {
        easingOwed_ += std::max(dt, 0.0f); // the commonest call: a waiting shot whose targets rest
        return;
    }
    if (live || (!follow && !lookAt) || damping <= 0.0f) {
        if (watching_)
            unwatchTargets(); // its targets' moves matter to no one waiting
        if (live || (!follow && !lookAt)) {
            updatePose(dt);
            return;
        }
        // Its pose is its targets' of the moment; taken when it goes live.
        poseValid_ = false;
        // Without a valid pose the next update snaps, so time gathered earlier must not be carried
        // along.
        easingOwed_ = 0.0f;
        return;
    }
    // Reached when the quick check fails though this shot's inputs are the same, for instance
    // because another shot's watched target moved. Looking again refreshes the stamp, so the quick
    // check can succeed next frame.
    if (poseValid_ && inputs() == posedWith_) {
        easingOwed_ += std::max(dt, 0.0f);
        watchTargets();
        return;
    }
    updatePose(dt);
    watchTargets();
}

} // namespace platform
