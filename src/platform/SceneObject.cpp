/*
 * Delivers activation to components: when an object's own flag or its parent changes,
 * refreshActivation compares the new state with the one last delivered, runs the callbacks on a
 * difference and goes on to the children. Flags on each component record what it has received, so
 * awake runs once and onEnable and onDisable alternate. A component added to an active object
 * takes the same path at once. Callbacks may change the scene meanwhile, so state is written
 * before they run and the loop checks it again afterwards.
 */
#include "platform/SceneObject.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"
#include "platform/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children are separate objects of the scene; only the links go.
    for (Transform* c : transform_.children_)
        c->parent_ = nullptr;
    transform_.detachFromParent();
}

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->object().activeSelf_ || t->object().dormant_)
            return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    refreshActivation();
}

void SceneObject::setDontDestroyOnLoad(bool keep) {
    // Only whole trees survive a load: the flag lives on the root.
    Transform& root = transform_.root();
    root.object().keepOnLoad_ = keep;
}

void SceneObject::parentChanged() {
    refreshActivation();
}

// An object whose own flag is off below a parent that turns on compares false with false, so
// neither it nor its children get callbacks.
void SceneObject::refreshActivation(bool stopRoutines) {
    ++activationChanges_;
    if (destroyed_)
        return;
    const bool now = activeInHierarchy();
    if (now != inHierarchyCache_) {
        // Stored before the callbacks, so a component added inside one is activated against the
        // new state.
        inHierarchyCache_ = now;
        // By index: callbacks may add components to this object.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now)
                activateComponent(c);
            else {
                deactivateComponent(c);
                if (stopRoutines)
                    scene_.engine().stopRoutinesOf(c);
            }
            if (inHierarchyCache_ != now)
                return; // a callback changed the activation again and has delivered it already
        }
    }
    // Children follow; copy the list first, callbacks may re-parent.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children)
        child->object().refreshActivation(stopRoutines);
}

void SceneObject::activateComponent(Component& c) {
    if (c.destroyed_)
        return;
    if (!c.awoken_) {
        // Set before the call: if awake switches the object off and on again, the nested delivery
        // must not awake this component twice.
        c.awoken_ = true;
        c.awake();
        if (!inHierarchyCache_)
            return; // awake deactivated the object
    }
    if (c.enabled_ && !c.enableSent_) {
        c.enableSent_ = true;
        c.onEnable();
        if (!c.started_)
            scene_.queueStart(c);
    }
}

void SceneObject::deactivateComponent(Component& c) {
    if (c.enableSent_) {
        c.enableSent_ = false;
        c.onDisable();
    }
}

// Owner and type are filled in before registration and activation, because awake may already use
// them.
Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    c.type_ = Registry::instance().find(std::type_index(typeid(c)));
    components_.push_back(std::move(component));
    scene_.registerComponent(c);
    if (inHierarchyCache_)
        activateComponent(c);
    return c;
}

Component* SceneObject::getComponent(std::string_view typeName) const {
    const TypeInfo* wanted = Registry::instance().find(typeName);
    if (!wanted)
        return nullptr;
    for (const auto& c : components_)
        if (!c->destroyRequested() && c->typeInfo() && c->typeInfo()->isA(*wanted))
            return c.get();
    return nullptr;
}

} // namespace platform
