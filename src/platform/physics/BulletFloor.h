#pragma once
// The same bodies, colliders and triggers as a physics world, copied into a Bullet world of their own
// with none of our bookkeeping (no scene to follow, no enter events, triggers stay where they are),
// the same drag and the same sleeping: the floor a step of the physics world is measured against.
// Bodies start as the world has them: pose, velocities, and awake or asleep. The copy shares the
// world's shapes and its pair filter, so the world must outlive it and keep its colliders while it
// lives.

#include <cstddef>
#include <memory>

namespace platform {

class PhysicsWorld;

class BulletFloor {
public:
    explicit BulletFloor(PhysicsWorld& world);
    ~BulletFloor();
    BulletFloor(const BulletFloor&) = delete;
    BulletFloor& operator=(const BulletFloor&) = delete;

    void step(float dt); // one step of dt seconds, as the world steps

    std::size_t bodyCount() const;     // rigid bodies copied
    std::size_t objectCount() const;   // everything in the copy: bodies, statics, triggers
    std::size_t sleepingCount() const; // bodies asleep now

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
