#pragma once
// The bomb sight: while the chosen plane has a bomb to drop, a ring on the ground marks where a bomb
// let go now would land, and a line hangs from the plane down to it. The point follows the fall the
// bomb itself makes (its template's drag and gravity, the world's step, the speed it leaves with), so
// what the ring shows is where the bomb goes. It only looks: no collider, no input, no game rule
// reads it.

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <glm/glm.hpp>
#include <optional>

namespace battle {
class Scene1Manager;
}

namespace platform {
class PhysicsWorld;
class Rigidbody;
} // namespace platform

namespace turns {

// A body let go at a point with a speed, and what it falls through.
struct BombRelease {
    glm::vec3 position{0.0f};                     // m, its centre when it is let go
    glm::vec3 velocity{0.0f};                     // m/s when it is let go
    float drag = 0.0f;                            // 1/s, the body's
    bool useGravity = true;                       // the body's
    int layer = 0;                                // its object's layer: only layers it meets stop it
    const platform::Rigidbody* carrier = nullptr; // the plane it leaves, which it passes through
};

struct BombLanding {
    glm::vec3 point{0.0f};  // where its path first meets something solid
    glm::vec3 normal{0.0f}; // that surface's normal there
};

// Follows the fall step by step as the physics world moves a body (drag, then gravity, then the
// move, in steps of the world's length) and casts rays along it; nullopt when nothing is met within
// maxSeconds. The player's planes are passed through: a bomb does not land on them.
std::optional<BombLanding> predictBombLanding(platform::PhysicsWorld& world, const BombRelease& release,
                                              float maxSeconds);

class BombAim : public platform::Component {
public:
    static constexpr const char* typeName = "BombAim";
    static void reflect(platform::TypeBuilder<BombAim>& t);

    platform::Ref<platform::SceneObject> marker;   // the ring, laid flat on the ground
    platform::Ref<platform::SceneObject> dropLine; // one unit tall along its +y, stretched to the plane
    float groundLift = 0.15f;                      // m off the ground, so the ring never sinks into it
    float maxFallSeconds = 12.0f;                  // a longer fall has nothing under it: no ring

    platform::Ref<battle::Scene1Manager> scm; // the director, found at start

    void start() override;
    // After the frame's steps and updates: the plane stands where it is drawn.
    void lateUpdate() override;

    // The ground point the ring marks now; nullopt while it is hidden.
    const std::optional<glm::vec3>& landingPoint() const { return landing_; }

private:
    // The release a bomb dropped now would have; nullopt when none can be dropped now.
    std::optional<BombRelease> releaseNow() const;
    void show(bool visible);

    std::optional<glm::vec3> landing_;
};

} // namespace turns
