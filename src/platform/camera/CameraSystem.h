#pragma once
// The camera brain: keeps the enabled cameras and virtual cameras, picks the live virtual camera
// and, once a frame after animation, moves the main camera to its pose (cut, or a short blend).

#include "platform/Object.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace platform {

class Engine;

class CameraSystem {
public:
    explicit CameraSystem(Engine& engine) : engine_(engine) {}
    ~CameraSystem();
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    // Picks the live virtual camera and moves the main camera to it. dt: game seconds of the frame
    // (damping and blends stand still while the game is paused).
    void resolve(float dt);

    // The enabled camera tagged "MainCamera", else the first one enabled; empty when none.
    Ref<Camera> mainCamera() const;
    // The enabled virtual camera with the highest priority, the most recently activated among equals.
    Ref<VirtualCamera> liveCamera() const;
    // Object name of the live camera, "" when none (for reports).
    std::string liveCameraName() const;
    bool isBlending() const { return blend_.active; }

    float blendTime = 0.0f; // seconds a change of live camera takes to reach the new shot; 0 cuts

    // ---- called by the camera components ----
    void addCamera(Camera& camera);
    void removeCamera(Camera& camera);
    void addVirtualCamera(VirtualCamera& camera); // also makes it the most recent of its priority
    void removeVirtualCamera(VirtualCamera& camera);
    void moveToTop(VirtualCamera& camera);
    void priorityChanged() { ++changes_; }

private:
    struct Blend {
        bool active = false;
        float elapsed = 0.0f;                           // game seconds since the blend began
        glm::vec3 fromPosition{0.0f};                   // main camera pose when the live camera changed
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f}; // world rotation at that moment
        float fromFieldOfView = 60.0f;                  // degrees
    };

    Engine& engine_;
    std::vector<Ref<Camera>> cameras_;               // enabled cameras, in enabling order
    std::vector<Ref<VirtualCamera>> virtualCameras_; // enabled virtual cameras, in enabling order
    std::uint64_t activationCounter_ = 0;            // last stamp handed to a virtual camera
    Ref<VirtualCamera> lastLive_;                    // live camera at the last resolve, to notice a change
    Blend blend_;
    // The live camera is asked for several times a frame and changes rarely: kept until a camera is
    // enabled, disabled, moved to the top or given a new priority, or something is destroyed.
    std::uint64_t changes_ = 1; // grows with each of those changes
    mutable Ref<VirtualCamera> live_;
    mutable bool liveFound_ = false; // live_ was set: a cached camera that died since is looked up again
    mutable std::uint64_t liveAtChanges_ = 0, liveAtDestroys_ = 0;
};

} // namespace platform
