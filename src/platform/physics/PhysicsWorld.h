#pragma once
// The rigid-body world (Bullet behind a pimpl). The engine calls step then deliverEvents once per
// physics step, after every fixedUpdate. Bodies and colliders join and leave through their own
// onEnable / onDisable; game code talks to them and to the queries here.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Collider;
class Engine;
class Rigidbody;
struct Ray;
struct RaycastHit;
enum class ForceMode;

class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32; // SceneObject::layer() values 0..31

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void step(float dt);  // one physics step of the world
    void deliverEvents(); // contact and trigger enter callbacks of that step

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // Which layers meet (contacts and triggers); every pair does until told otherwise.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    // Names for layers, for scene files and game code; layer 0 is "Default".
    void setLayerName(int layer, std::string name);
    const std::string& layerName(int layer) const;
    int layerFromName(std::string_view name) const; // -1 when no layer has that name

    // The nearest collider along the ray within maxDistance metres whose object's layer is in
    // layerMask (bit per layer); triggers only when asked. Between steps it sees colliders that
    // joined, left, were destroyed or moved since the last step; edits of shape fields and layers
    // count from the next step. False when nothing is hit.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask = ~0,
                 bool hitTriggers = false);
    // Every collider along the ray, nearest first, one hit per collider.
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, int layerMask = ~0,
                                       bool hitTriggers = false);

    // Bodies and colliders currently in the world.
    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class BulletFloor;
    struct Impl;

    void attach(Rigidbody& body);
    void detach(Rigidbody& body);
    void attach(Collider& collider);
    void detach(Collider& collider);
    void reshape(Collider& collider); // a shape field of it was set

    // The world side of Rigidbody's methods, for a body that is in the world.
    glm::vec3 velocityOf(const Rigidbody& body, bool angular);
    void setVelocityOf(Rigidbody& body, const glm::vec3& v, bool angular);
    void push(Rigidbody& body, const glm::vec3& amount, ForceMode mode, bool torque);
    void poseOf(const Rigidbody& body, glm::vec3& position, glm::quat& rotation);
    void move(Rigidbody& body, std::optional<glm::vec3> position, std::optional<glm::quat> rotation);
    bool sleeping(const Rigidbody& body);
    void wake(Rigidbody& body);
    void refilter(Rigidbody& body); // its pairs are judged again by the filter
    glm::vec3 inertiaOf(const Rigidbody& body);
    glm::vec3 centerOfMassOf(const Rigidbody& body);

    // The components' world bookkeeping (the world's helpers are not their friends).
    static int& slotOf(Rigidbody& body);
    static int& slotOf(Collider& collider);
    static glm::vec3& keptVelocity(Rigidbody& body, bool angular);

    std::unique_ptr<Impl> impl_;
};

} // namespace platform
