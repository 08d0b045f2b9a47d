#pragma once
// Base of every behaviour attached to a scene object. Override only the callbacks you use; the
// engine calls them in this order: awake and onEnable when the object first becomes active, start
// before the first update, then fixedUpdate every physics step and update / lateUpdate every frame.
// Disabled components and inactive objects get no calls.

#include "platform/Object.h"

#include <string>
#include <string_view>

namespace platform {

class Collider;
class Engine;
class Routine;
class Scene;
class SceneObject;
class Transform;
struct Collision;
struct TypeInfo;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Lifecycle callbacks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {
    } // the two stopped overlapping (not sent when one leaves the world)

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const std::string& name() const; // the object's name

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enableSent_; } // inline: asked for every callback

    // Reflection: the registered type (nullptr for a type that was never registered).
    const TypeInfo* typeInfo() const { return type_; }
    std::string_view typeName() const;
    // Runs a registered operation of this component by name; false when there is none.
    bool callOperation(std::string_view operation);

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;

    // Delayed calls in game time (time scale 0 holds them).
    void invoke(std::string_view operation, float delaySeconds);
    void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    bool isInvoking() const;

    // Starts a timed routine owned by this component; it runs to its first wait now.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Registry;

    SceneObject* owner_ = nullptr; // not owning: the object owns its components
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false; // onEnable delivered, onDisable not yet
    bool startQueued_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false; // onDestroy delivered
};

} // namespace platform

// Component and SceneObject use each other; including either gives both.
#include "platform/SceneObject.h"
