#pragma once
// A shot the main camera can take: where to stand (its own transform, or a followed object plus an
// offset) and what to look at. The camera system makes one of them live at a time: the highest
// priority wins, and among equal priorities the one enabled or moved to the top most recently.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <cstdint>
#include <glm/glm.hpp>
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
    int priority = 10;                                // higher wins
    float damping = 0.0f;                             // seconds to close about 63% of a gap; 0 snaps

    // Makes this camera the most recent among those of its priority (live, if none is higher).
    void moveToTopOfPrioritySubqueue();
    bool isLive() const;

    // Moves this camera's transform to where its follow and lookAt targets put it this frame.
    void updatePose(float dt);

    void onEnable() override;
    void onDisable() override;

    // Stamp of the latest enabling or moveToTop; larger is more recent.
    std::uint64_t activationOrder() const { return activationOrder_; }

private:
    friend class CameraSystem; // hands out the activation stamps

    std::uint64_t activationOrder_ = 0; // from the camera system's counter
    bool poseValid_ = false;            // false until the first pose after enabling: damping starts there
};

} // namespace platform
