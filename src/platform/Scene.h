#pragma once
// The objects of the running scene (and those kept across loads), lookups, copies and destruction.

#include "platform/SceneObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    // Name of the scene file the objects came from ("Level1"); set by the loader.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // A new active object at the root (or below parent); its components are added by the caller.
    SceneObject& createObject(std::string name, Transform* parent = nullptr);

    // Lookups see only objects that are active in the hierarchy, as a game expects; the
    // *IncludingInactive forms see every object that is not being destroyed.
    Ref<SceneObject> find(std::string_view name) const;
    Ref<SceneObject> findIncludingInactive(std::string_view name) const;
    Ref<SceneObject> findWithTag(std::string_view tag) const;
    std::vector<Ref<SceneObject>> findAllWithTag(std::string_view tag) const;
    std::vector<Ref<SceneObject>> findAll(const std::function<bool(const SceneObject&)>& match,
                                          bool includeInactive = false) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Deep copy of an object tree. Field values are copied through reflection; references that point
    // inside the copied tree are re-pointed to the copy. The root is named "<name>(Clone)".
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, const glm::vec3& position,
                             const glm::quat& rotation, Transform* parent = nullptr);

    // Destruction happens at the end of the frame (after the delay, in game time); until then the
    // object still exists but lookups skip it.
    void destroy(SceneObject& object, float delaySeconds = 0.0f);
    void destroy(Component& component);
    // Grows whenever an object or component of any scene is marked for destruction: the physics
    // world looks for leavers only when it moved.
    static std::uint64_t destroyStamp() { return destroyStamp_; }

    // Every object in creation order (roots and children), including inactive ones.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::vector<SceneObject*> roots() const;
    std::size_t objectCount() const { return objects_.size(); }

    // In the running scene: built and woken by the loader (or made by createObject) and not on its way
    // out. Inactive objects count; lookups also skip inactive ones unless asked.
    static bool isLive(const SceneObject& o) { return !o.destroyRequested() && !o.dormant_; }
    // The first component whose registered type is typeName (or derives from it) on a live object;
    // includeInactive also finds it on inactive objects and when disabled.
    Component* findComponentOfType(std::string_view typeName, bool includeInactive = false) const;

private:
    // The engine's own steps, reached by the engine and, through platform/internal/SceneInternals.h,
    // by the content loader and the engine's tests; the game never calls them.
    friend class Engine;
    friend struct SceneInternals;

    // A dormant object gets no callbacks and is invisible to lookups until its tree is woken, so a
    // loader can build a whole tree (or a copy) and fill its fields before anything runs.
    SceneObject& createDormantObject(std::string name, Transform* parent = nullptr);
    void wake(SceneObject& root);
    static bool isDormant(const SceneObject& o) { return o.dormant_; }
    // Runs start on every component that became active and enabled since the last call.
    void runPendingStarts();
    void callFixedUpdate();
    void callUpdate();
    void callLateUpdate();
    // Destroys everything whose time has come; returns how many objects went.
    std::size_t processDestroyQueue(double now);
    // Destroys every object not kept across loads, at once (scene change).
    void clearForLoad();
    // Destroys every object at once (engine shutdown).
    void clearAll();

    friend class SceneObject;
    friend class Component;

    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };

    void registerComponent(Component& c);
    void queueStart(Component& c);
    void destroyNow(SceneObject& o);
    void destroyComponentNow(Component& c);
    void removeDeadEntries();
    // Every component that is a T, in creation order (with its T address), found once per change of
    // the component list: a dynamic_cast over the whole scene per lookup cost a script waiting for a
    // button most of its frame.
    template <class T> const std::vector<std::pair<Component*, void*>>& componentsOfType() const;
    SceneObject& cloneTree(const SceneObject& src, Transform* parent,
                           std::vector<std::pair<const Object*, Object*>>& map);

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_; // every component, in creation order; not owning
    // The components whose type overrides fixedUpdate / update / lateUpdate, in creation order.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<PendingDestroy> destroyQueue_;
    inline static std::uint64_t destroyStamp_ = 0;
    std::vector<std::unique_ptr<Component>> graveyard_; // destroyed components, freed after the queue
    bool needsCompaction_ = false;
    struct TypeList {
        std::uint64_t version = 0;                      // componentsVersion_ it was made at
        std::vector<std::pair<Component*, void*>> hits; // the component and the T inside it
    };
    std::uint64_t componentsVersion_ = 1; // grows when components_ gains or loses an entry
    mutable std::unordered_map<std::type_index, TypeList> typeLists_;
};

template <class T> const std::vector<std::pair<Component*, void*>>& Scene::componentsOfType() const {
    TypeList& list = typeLists_[std::type_index(typeid(T))];
    if (list.version != componentsVersion_) {
        list.hits.clear();
        for (Component* c : components_)
            if (T* t = dynamic_cast<T*>(c))
                list.hits.emplace_back(c, static_cast<void*>(t));
        list.version = componentsVersion_;
    }
    return list.hits;
}

template <class T> T* Scene::findObjectOfType(bool includeInactive) const {
    for (const auto& [c, t] : componentsOfType<T>())
        if (!c->destroyRequested() && !isDormant(c->object()) && (includeInactive || c->isActiveAndEnabled()))
            return static_cast<T*>(t);
    return nullptr;
}

template <class T> std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& [c, t] : componentsOfType<T>())
        if (!c->destroyRequested() && !isDormant(c->object()) && (includeInactive || c->isActiveAndEnabled()))
            out.push_back(static_cast<T*>(t));
    return out;
}

} // namespace platform
