#pragma once
// A body moved by the physics world. Its shape is the colliders on its object and on children that
// have no body of their own. Each step: gravity, our drag (v *= 1 / (1 + drag * dt), the same for
// every body), forces, contacts; then the pose is written to the transform. Moving the transform
// from game code teleports the body. A body whose velocity and spin stay exactly zero (or below its
// sleepSpeed) for two seconds falls asleep and costs nothing until a push, a velocity, a move, a
// change of its colliders, settings or layer, or a body it touches wakes it; it then moves as if it
// had never slept.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace platform {

enum class ForceMode {
    Force,          // N, spread over the next step
    Impulse,        // N s at once: velocity changes by J / mass
    VelocityChange, // m/s at once, whatever the mass
    Acceleration,   // m/s², spread over the next step, whatever the mass
};

// Bits of Rigidbody::constraints: world axes along or about which the body may not move.
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

class Rigidbody : public Component {
public:
    static constexpr const char* typeName = "Rigidbody";
    static void reflect(TypeBuilder<Rigidbody>& t) {
        t.field("mass", &Rigidbody::mass)
            .field("drag", &Rigidbody::drag)
            .field("angularDrag", &Rigidbody::angularDrag)
            .field("useGravity", &Rigidbody::useGravity)
            .field("isKinematic", &Rigidbody::isKinematic)
            .field("constraints", &Rigidbody::constraints)
            .field("continuousCollision", &Rigidbody::continuousCollision)
            .field("sleepSpeed", &Rigidbody::sleepSpeed)
            .op("wakeUp", &Rigidbody::wakeUp);
    }

    float mass = 1.0f;         // kg, spread over the colliders by their volume
    float drag = 0.0f;         // 1/s: each step velocity *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f; // 1/s: the same rule for the spin

    // What one step of `dt` seconds keeps of a velocity under `drag` (a bad drag counts as none):
    // the one rule the world steps by, for code that predicts a flight.
    static float dragFactor(float drag, float dt) {
        const float usable = std::isfinite(drag) && drag > 0.0f ? drag : 0.0f;
        return 1.0f / (1.0f + usable * dt);
    }
    bool useGravity = true;   // pulled by the world's gravity (0, -9.81, 0) m/s²
    bool isKinematic = false; // follows its transform and movePosition; pushes, is never pushed
    int constraints = RigidbodyConstraints::None; // RigidbodyConstraints bits, world axes
    bool continuousCollision = false; // fast and small (bullets): swept, so nothing thin is jumped
    // m/s and radians/s: a body slower than this in both for two seconds falls asleep. 0 (the
    // default): only when exactly still, for bodies whose every motion the game may ask about. A prop
    // no rule looks at that rests on something (a fallen barrier pole) jitters by about 1e-4 m/s on
    // its contacts for ever; a small value here lets it sleep.
    float sleepSpeed = 0.0f;

    // Linear velocity of the centre of mass (m/s) and spin (radians/s about world axes).
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);

    // Forces at the centre of mass in world axes (relative: in the object's own axes), torques
    // about world axes (relative: about the object's own). Ignored for kinematic bodies and while
    // the body is out of the world.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();

    // Pose of the object as the physics world has it.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Kinematic bodies get there during the next step, pushing what is in the way; other bodies
    // are placed at once.
    void movePosition(const glm::vec3& p);
    void moveRotation(const glm::quat& q);

    // Solid contacts between this body and the other are skipped from the next step on (a bomb
    // leaving the plane that carries it, born inside the plane's collider). Triggers still see
    // both. Lasts while both exist.
    void ignoreCollisionWith(Rigidbody& other);
    bool ignoresCollisionWith(const Rigidbody& other) const;

    // Principal moments of inertia (kg m²) from the colliders, and the centre of mass in world space.
    glm::vec3 inertiaTensor() const;
    glm::vec3 worldCenterOfMass() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    int worldSlot_ = -1;                  // index in the world's body table; -1 while out of the world
    glm::vec3 velocity_{0.0f};            // m/s kept while out of the world
    glm::vec3 angularVelocity_{0.0f};     // radians/s kept while out of the world
    std::vector<Ref<Rigidbody>> ignored_; // bodies its solid parts do not meet
};

} // namespace platform
