#pragma once
namespace platform {
class Engine;
class CameraSystem {
public:
    explicit CameraSystem(Engine& engine) : engine_(engine) {}
    ~CameraSystem();
    void resolve(float dt); // picks the live virtual camera and moves the main camera to it
private:
    Engine& engine_;
};
} // namespace platform
