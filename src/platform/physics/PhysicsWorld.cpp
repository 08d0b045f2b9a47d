#include "platform/physics/PhysicsWorld.h"
namespace platform {
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
void PhysicsWorld::deliverEvents() {}
} // namespace platform
