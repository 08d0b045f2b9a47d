#pragma once
// A shot the main camera can take: where to stand (its own transform, or a followed object plus an
// offset) and what to look at. The camera system makes one of them live at a time: the highest
// priority wins, and among equal priorities the one enabled or moved to the top most recently.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace platform {

// The frame followOffset is given in.
enum class CameraBinding {
    World,       // world axes: the camera keeps its direction from the target as the target turns
    TargetLocal, // the target's axes (rotation only, not scale): the camera turns with the target
};
bool parseEnum(std::string_view text, CameraBinding& out); // "world", "targetLocal"

class VirtualCamera : public Component {
public:
    static constexpr const char* typeName = "VirtualCamera";
    static void reflect(TypeBuilder<VirtualCamera>& t);

    Ref<SceneObject> follow;      // stands at this object plus followOffset; none: own transform
    Ref<SceneObject> lookAt;      // faces this object; none: keeps its own rotation
    glm::vec3 followOffset{0.0f}; // world units, in the frame bindingMode names
    CameraBinding bindingMode = CameraBinding::World; // the frame followOffset is in
    float fieldOfView = 60.0f;                        // vertical, degrees, given to the main camera
    float damping = 0.0f;                             // seconds to close about 63% of a gap; 0 snaps

    int priority() const { return priority_; } // higher wins
    void setPriority(int priority);

    // Makes this camera the most recent among those of its priority (live, if none is higher).
    void moveToTopOfPrioritySubqueue();
    bool isLive() const;

    // Moves this camera's transform to where its follow and lookAt targets put it this frame.
    void updatePose(float dt);
    // The camera system's call once a frame. Only a live camera is seen, so only it is posed every
    // frame; an undamped one needs no history and is posed when it goes live. A damped one carries
    // its easing along: while nothing it depends on moves, the frames' easing steps toward the same
    // pose add up to one step over their summed time, taken when something moves or it goes live.
    // While it waits it watches its targets' transforms, so a frame in which no watched transform
    // changed costs it a look at its own fields only.
    void keepPose(float dt, bool live);

    void onEnable() override;
    void onDisable() override;

    // Stamp of the latest enabling or moveToTop; larger is more recent.
    std::uint64_t activationOrder() const { return activationOrder_; }

private:
    friend class CameraSystem; // hands out the activation stamps

    // What the pose is made of: the targets, the offset and the transforms' change stamp.
    struct Inputs {
        Ref<SceneObject> follow, lookAt;
        bool hadFollow = false, hadLookAt = false; // a target that died since reads empty in both
        glm::vec3 followOffset{0.0f};
        CameraBinding bindingMode = CameraBinding::World;
        std::uint64_t stamp = 0; // newest change of this transform or a target's chain
        bool operator==(const Inputs& o) const;
    };
    Inputs inputs() const;
    // Nothing the last pose was made of changed since the watched stamp was last taken.
    bool quietSinceLastLook() const;
    void watchTargets();
    void unwatchTargets();
    // Where the targets put the camera now, before damping.
    void wantedPose(glm::vec3& position, glm::quat& rotation) const;
    // Eases the transform over dt seconds toward a pose (no easing before the first pose).
    void easeTo(glm::vec3 position, glm::quat rotation, float dt);

    int priority_ = 10;
    std::uint64_t activationOrder_ = 0; // from the camera system's counter
    bool poseValid_ = false;            // false until the first pose after enabling: damping starts there
    Inputs posedWith_;                  // the inputs of the last pose
    glm::vec3 wantedPosition_{0.0f};    // the pose the last pose eased toward
    glm::quat wantedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float easingOwed_ = 0.0f; // game seconds of easing toward the wanted pose not yet applied
    Ref<SceneObject> watchedFollow_, watchedLookAt_; // the targets whose transforms this one watches
    bool watching_ = false;
    std::uint64_t lookedAt_ = 0;   // Transform::watchedChangeStamp() when the inputs last matched
    std::uint64_t ownVersion_ = 0; // this transform's chain version then
};

} // namespace platform
