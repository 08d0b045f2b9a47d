#pragma once
// A named object of the scene: tag, layer, active flag, transform and components.

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
class Scene;

class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) {
        layer_ = layer;
        ++layerStamp_;
    }
    // Grows with every setLayer of any object: the physics world looks at layers only when it moved.
    static std::uint64_t layerStamp() { return layerStamp_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    // Activation: activeSelf is this object's own flag, activeInHierarchy also needs every ancestor
    // active. Changing it runs onEnable / onDisable on the affected components at once.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    // Grows with every change that may change some object's activeInHierarchy (activation, parent,
    // waking), of any scene; with Scene::destroyRequestStamp it tells a watcher of a few objects'
    // activity that nothing it looks at can have changed.
    static std::uint64_t activationStamp() { return activationChanges_; }

    // Kept when another scene is loaded (the sound registry, the loader).
    bool dontDestroyOnLoad() const { return keepOnLoad_; }
    void setDontDestroyOnLoad(bool keep);

    bool destroyRequested() const { return destroyRequested_; }

    // Components. addComponent runs awake / onEnable at once when the object is active.
    template <class T> T& addComponent();
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void parentChanged();
    // Delivers awake / onEnable / onDisable down the tree after an activation change.
    void refreshActivation(bool stopRoutines = true);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    inline static std::uint64_t layerStamp_ = 0;
    bool activeSelf_ = true;
    bool keepOnLoad_ = false;
    bool destroyRequested_ = false;
    bool inHierarchyCache_ = false; // active in hierarchy as last delivered to components
    bool dormant_ = false;          // built but not woken yet (see Scene::createDormantObject)
    bool destroyed_ = false;        // onDestroy delivered; freed at the end of the destroy phase
    inline static std::uint64_t activationChanges_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T& SceneObject::addComponent() {
    return static_cast<T&>(addComponent(std::make_unique<T>()));
}

template <class T> T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroyRequested())
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyRequested())
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy())
        return;
    for (const auto& c : components_) {
        if (c->destroyRequested())
            continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly)
                return;
        }
    }
    for (const Transform* child : transform_.children()) {
        child->object().collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T> T* SceneObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T> T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return owner_->getComponentInChildren<T>(includeInactive);
}

} // namespace platform
