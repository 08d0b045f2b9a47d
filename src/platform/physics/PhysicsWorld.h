#pragma once
namespace platform {
class Engine;
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    ~PhysicsWorld();
    void step(float dt);      // one physics step of the world
    void deliverEvents();     // contact and trigger enter callbacks of that step
private:
    Engine& engine_;
};
} // namespace platform
