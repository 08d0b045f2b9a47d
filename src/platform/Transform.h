#pragma once
// Position, rotation and scale of a scene object relative to its parent. World getters walk the
// parent chain (trees are shallow); setters keep the world pose and store the local one.
// Axes: x right, y up, z forward; a positive angle about y turns forward towards the right.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
glm::quat quatFromEuler(const glm::vec3& degrees);
// The inverse of quatFromEuler, each angle in [0, 360).
glm::vec3 eulerFromQuat(const glm::quat& q);

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }

    // Local pose.
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::mat4 localToWorldMatrix() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    void translate(const glm::vec3& delta, bool inWorld = false);
    // Rotates by euler degrees about the object's own axes (or the world's).
    void rotate(const glm::vec3& degrees, bool inWorld = false);
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void setParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names "A/B/C" below this one; nullptr when missing.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;
    Transform& root();

    // Grows on every change of this transform or an ancestor's (the latest change stamp along the
    // chain); physics and cameras use it to notice teleports without comparing poses. Kept up to date
    // by each change for the whole subtree, as it is read far more often (every collider, every step)
    // than most transforms change.
    std::uint64_t hierarchyVersion() const { return chainVersion_; }
    // The newest change stamp of any transform: unchanged means nothing has moved anywhere.
    static std::uint64_t changeStamp();
    // The same for watched transforms and the transforms below them: the physics world watches its
    // colliders' and looks for moved ones only when this grew. Watches count.
    static std::uint64_t watchedChangeStamp();
    void watch() { ++watchers_; }
    void unwatch() { --watchers_; }

private:
    friend class SceneObject;
    friend class Scene;
    void detachFromParent();
    void changed();
    void markChain(std::uint64_t version);

    SceneObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;      // not owning: parent and children are objects of the same scene
    std::vector<Transform*> children_; // in sibling order
    std::uint64_t version_ = 0;        // change stamp of this transform's own last change
    std::uint64_t chainVersion_ = 0;   // the newest of version_ along the parent chain
    std::uint32_t watchers_ = 0;       // watch() calls not yet undone
};

} // namespace platform
