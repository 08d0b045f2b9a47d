#pragma once
namespace platform {
class Engine;
class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}
    ~AnimationSystem();
    void update(float dt); // evaluates every playing animator and fires its events
private:
    Engine& engine_;
};
} // namespace platform
