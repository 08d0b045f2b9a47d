/*
 * Stores each pose relative to the parent and works out world values by recursing up the parent
 * chain; world setters convert back to local values and go through the local setters. Every such
 * setter ends in changed(), which takes a new stamp from one shared counter and writes it through
 * the whole subtree. Re-parenting also stamps, then lets the owning object bring its activation up
 * to date.
 */
#include "platform/Transform.h"

#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

// The rightmost factor acts first. For example (0, 90, 0) turns forward (0, 0, 1) into (1, 0, 0).
glm::quat quatFromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0)
        w += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in
    // range.
    if (w >= 360.0f)
        w -= 360.0f;
    return w;
}
} // namespace

glm::vec3 eulerFromQuat(const glm::quat& qIn) {
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its columns.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin yields -90 to 90 degrees, so a pitch of 100 reads back as 80 with yaw and roll both
    // 180: the same rotation in other angles.
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else { // gimbal lock: fold the roll into the yaw
        // Near a pitch of 90 the entries used above are almost zero, and only yaw and roll
        // combined can be told. Pitch 90, yaw 30, roll 10 reads back as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    changed();
}
void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    changed();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    changed();
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}
glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
// Multiplies axis by axis and ignores rotations in between, so below a rotated, unevenly scaled
// parent it is only an approximation.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}
// World rotation is parent times local, so the parent's inverse must stand on the left.
void Transform::setRotation(const glm::quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Scale, then rotation, then offset, at each level upwards. With scale 2, yaw 90 and position (5,
// 0, 0), the point (1, 0, 0) becomes (5, 0, -2).
glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

// Undoes the outermost ancestor first. An axis with zero scale has no inverse and gives 0 instead
// of infinity or NaN.
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    const glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::translate(const glm::vec3& delta, bool inWorld) {
    setPosition(position() + (inWorld ? delta : transformDirection(delta)));
}

void Transform::rotate(const glm::vec3& degrees, bool inWorld) {
    const glm::quat r = quatFromEuler(degrees);
    setRotation(inWorld ? r * rotation() : rotation() * r);
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::dot(r, r) < 1e-12f) // looking straight up or down
        r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are where x, y and z end up, hence the order right, up, forward.
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    if (newParent && (newParent == this || newParent->isChildOf(*this)))
        return; // would make a cycle
    // The world pose has to be read while the old parent is still linked. A child at world x 5
    // moved below an unrotated, unscaled parent at x 2 gets local x 3; without worldPositionStays
    // it keeps its local values. The local scale is kept either way.
    const glm::vec3 p = position();
    const glm::quat q = rotation();
    detachFromParent();
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(p);
        setRotation(q);
    }
    // Needed even when the local values stay the same, since the new chain alone can move the
    // subtree.
    changed();
    owner_.parentChanged();
}

// Only unlinks; stamping and activation are left to the caller.
void Transform::detachFromParent() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

// Takes the first child matching each name and never backtracks: with two children "A", "A/B"
// fails if only the second has a "B". An empty path gives nullptr.
Transform* Transform::find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : node->children_) {
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node == this ? nullptr : const_cast<Transform*>(node);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == &other)
            return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

namespace {
std::uint64_t changeCounter = 0; // one clock for all transforms, so stamps along a chain compare
std::uint64_t watchedChange = 0; // the newest stamp that reached a watched transform
} // namespace

void Transform::changed() {
    version_ = ++changeCounter;
    markChain(version_);
}

// The counter only grows, so the new stamp is the newest on any chain and can overwrite without
// comparing. The walk reaches watched transforms below an unwatched one that moved.
void Transform::markChain(std::uint64_t version) {
    chainVersion_ = version;
    if (watchers_)
        watchedChange = version;
    for (Transform* c : children_)
        c->markChain(version);
}

std::uint64_t Transform::changeStamp() {
    return changeCounter;
}

std::uint64_t Transform::watchedChangeStamp() {
    return watchedChange;
}

} // namespace platform
