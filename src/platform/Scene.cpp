/*
 * Holds the scene's objects and runs their lifecycle: creation, lookup, copying, start, per-frame
 * callbacks and destruction. objects_ owns the objects and each object owns its components, while
 * components_ and the three updater lists hold plain pointers to those components. Trees are built
 * dormant and then woken, so awake never meets a half-built tree. Destruction runs in stages: a
 * request marks and queues, processDestroyQueue runs the callbacks and sets destroyed_, and
 * removeDeadEntries frees the memory last. Code that walks the lists relies on that gap between
 * destroyed and freed.
 */
#include "platform/Scene.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace platform {

Scene::Scene(Engine& engine) : engine_(engine) {}

// Clearing here, in the destructor body, lets onDestroy callbacks run while the member lists still
// exist.
Scene::~Scene() {
    clearAll();
}

SceneObject& Scene::createObject(std::string name, Transform* parent) {
    // The object stays dormant until its parent link is in place; activation is worked out after
    // that.
    SceneObject& o = createDormantObject(std::move(name), parent);
    o.dormant_ = false;
    o.refreshActivation();
    return o;
}

SceneObject& Scene::createDormantObject(std::string name, Transform* parent) {
    // The list stores unique_ptrs, so the returned reference stays valid when objects_ grows and
    // reallocates.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.dormant_ = true;
    // The link is written on both sides by hand: the child's parent pointer and the parent's child
    // list. A new child goes last among its siblings.
    if (parent) {
        o.transform_.parent_ = parent;
        o.transform_.chainVersion_ = parent->chainVersion_;
        parent->children_.push_back(&o.transform_);
    }
    return o;
}

void Scene::wake(SceneObject& root) {
    // Clear the whole tree first so that awake callbacks already see a fully woken tree.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->dormant_ = false;
        for (Transform* c : o->transform_.children())
            stack.push_back(&c->object());
    }
    root.refreshActivation();
}

namespace {
// includeInactive lifts the activity test alone; isLive has to hold in both cases.
bool visible(const SceneObject& o, bool includeInactive) {
    return Scene::isLive(o) && (includeInactive || o.activeInHierarchy());
}
} // namespace

// Linear search in the order of objects_, so the earliest match wins when names repeat. Inactive
// objects are passed over, and no match gives an empty Ref.
Ref<SceneObject> Scene::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name() == name && visible(*o, false))
            return Ref<SceneObject>(o.get());
    return {};
}

Ref<SceneObject> Scene::findIncludingInactive(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name() == name && visible(*o, true))
            return Ref<SceneObject>(o.get());
    return {};
}

Ref<SceneObject> Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->tag() == tag && visible(*o, false))
            return Ref<SceneObject>(o.get());
    return {};
}

std::vector<Ref<SceneObject>> Scene::findAllWithTag(std::string_view tag) const {
    return findAll([tag](const SceneObject& o) { return o.tag() == tag; });
}

std::vector<Ref<SceneObject>> Scene::findAll(const std::function<bool(const SceneObject&)>& match,
                                             bool includeInactive) const {
    std::vector<Ref<SceneObject>> out;
    for (const auto& o : objects_)
        if (visible(*o, includeInactive) && match(*o))
            out.emplace_back(o.get());
    return out;
}

// An unknown type name gives nullptr, as does a search without a match. Components without type
// info can't be matched and are skipped. The result is a plain pointer, unlike the Refs from the
// object lookups.
Component* Scene::findComponentOfType(std::string_view typeName, bool includeInactive) const {
    const TypeInfo* wanted = Registry::instance().find(typeName);
    if (!wanted)
        return nullptr;
    for (Component* c : components_)
        if (!c->destroyRequested() && !isDormant(c->object()) && c->typeInfo() &&
            c->typeInfo()->isA(*wanted) && (includeInactive || c->isActiveAndEnabled()))
            return c;
    return nullptr;
}

// A root with a pending destroy request is still listed, because the test is on destroyed_ and not
// on destroyRequested_.
std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->destroyed_ && !o->dormant_) // dormant: a load in progress
            out.push_back(o.get());
    return out;
}

// ---- copies ----------------------------------------------------------------------------------------

SceneObject& Scene::cloneTree(const SceneObject& src, Transform* parent,
                              std::vector<std::pair<const Object*, Object*>>& map) {
    // The copy starts dormant and stays so through the whole recursion; instantiate wakes the
    // finished tree. The map collects a pair of original and copy for each object and component,
    // which instantiate needs to redirect references.
    SceneObject& dst = createDormantObject(src.name(), parent);
    map.emplace_back(&src, &dst);
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_.localPosition_ = src.transform_.localPosition_;
    dst.transform_.localRotation_ = src.transform_.localRotation_;
    dst.transform_.localScale_ = src.transform_.localScale_;
    // The local pose was written straight into the fields above, so the transform has to be told
    // of the change.
    dst.transform_.changed();
    for (const auto& c : src.components_) {
        if (c->destroyRequested())
            continue;
        const TypeInfo* type = c->typeInfo();
        if (!type) {
            spdlog::error("ENGINE: '{}' has a component of an unregistered type; the copy goes without it",
                          src.name());
            continue;
        }
        // Fields are copied before the component is added to the object, so it already carries its
        // values when addComponent sees it. References among them still point at the originals
        // until instantiate remaps them.
        std::unique_ptr<Component> copy = type->create();
        copy->enabled_ = c->enabled_;
        for (const FieldInfo& f : type->fields)
            f.copy(*c, *copy);
        map.emplace_back(c.get(), &dst.addComponent(std::move(copy)));
    }
    for (const Transform* child : src.transform_.children())
        if (!child->object().destroyRequested())
            cloneTree(child->object(), &dst.transform_, map);
    return dst;
}

SceneObject& Scene::instantiate(const SceneObject& original, Transform* parent) {
    return instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

SceneObject& Scene::instantiate(const SceneObject& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    // Runs in four steps: clone the tree, place the root, redirect references, wake. Waking must
    // come last, or awake could see a wrong pose or references into the original tree.
    std::vector<std::pair<const Object*, Object*>> map;
    // Place before waking so that awake already sees the final pose.
    SceneObject& root = [&]() -> SceneObject& {
        SceneObject& r = cloneTree(original, parent, map);
        r.name_ = original.name() + "(Clone)";
        r.transform_.setPosition(position);
        r.transform_.setRotation(rotation);
        return r;
    }();
    // Sorted by the original's address so that the remapper can use a binary search.
    std::sort(map.begin(), map.end());
    // References inside the copied tree move to the copies and others stay as they are. If a
    // component points at its own child and at an object elsewhere in the scene, the copy points
    // at the copied child and at that same outside object.
    const Remapper remap = [&map](Object* o) -> Object* {
        auto it = std::lower_bound(map.begin(), map.end(), std::pair<const Object*, Object*>(o, nullptr));
        return it != map.end() && it->first == o ? it->second : o;
    };
    // Runs after the whole tree is cloned, since a field may refer to an object or component that
    // was copied later than its holder.
    for (const auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to))
            for (const FieldInfo& f : c->typeInfo()->fields)
                if (f.remap)
                    f.remap(*c, remap);
    wake(root);
    return root;
}

// ---- lifecycle ---------------------------------------------------------------------------------------

void Scene::registerComponent(Component& c) {
    components_.push_back(&c);
    ++componentsVersion_;
    // The mask keeps a component out of passes it has no callback for: with kCallsUpdate alone it
    // joins updaters_ and neither of the other two lists. Without type info the callbacks are
    // unknown, so it joins all three.
    const unsigned calls = c.typeInfo() ? c.typeInfo()->callbacks : kCallsAll;
    if (calls & kCallsFixedUpdate)
        fixedUpdaters_.push_back(&c);
    if (calls & kCallsUpdate)
        updaters_.push_back(&c);
    if (calls & kCallsLateUpdate)
        lateUpdaters_.push_back(&c);
}

// startQueued_ keeps a component from being queued twice. runPendingStarts clears it, so a
// component disabled before its start can be queued again.
void Scene::queueStart(Component& c) {
    if (c.startQueued_)
        return;
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
}

void Scene::runPendingStarts() {
    // start may enable more components; keep going until none is waiting.
    while (!pendingStart_.empty()) {
        // The queue is swapped out first because start may push to pendingStart_, which would
        // invalidate a loop running over it. New entries form the next batch.
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            if (!c)
                continue;
            c->startQueued_ = false;
            if (c->started_ || c->destroyed_)
                continue;
            if (!c->enableSent_)
                continue; // disabled again before its start; onEnable queues it anew
            // Set before the call, so a component queued again from within its own start is not
            // started twice.
            c->started_ = true;
            c->start();
        }
    }
}

namespace {
// Calls fn on every active, started component of the list in a stable order. Components added by
// the callbacks wait for the next pass (they have not started yet); destruction is deferred, so the
// pointers stay valid through the pass.
template <class Fn> void callEach(const std::vector<Component*>& list, Fn fn) {
    // The list may grow during the pass and reallocate, so it is walked by index up to the size it
    // had at the beginning. The conditions are tested right before each call: a component disabled
    // by an earlier callback is skipped in this same pass.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->isActiveAndEnabled() && c->started() && !c->destroyRequested() &&
            !c->object().destroyRequested())
            fn(*c);
    }
}
} // namespace

void Scene::callFixedUpdate() {
    callEach(fixedUpdaters_, [](Component& c) { c.fixedUpdate(); });
}
void Scene::callUpdate() {
    callEach(updaters_, [](Component& c) { c.update(); });
}
void Scene::callLateUpdate() {
    callEach(lateUpdaters_, [](Component& c) { c.lateUpdate(); });
}

// ---- destruction ---------------------------------------------------------------------------------------

void Scene::destroy(SceneObject& object, float delaySeconds) {
    if (object.destroyRequested_)
        return;
    const double now = engine_.time().time;
    // A delayed request marks nothing, so the object stays visible to lookups and may be requested
    // again, even for an earlier time.
    if (delaySeconds <= 0.0f) {
        // Lookups skip it from now on; the object and its children go at the end of the frame.
        ++destroyStamp_;
        std::vector<SceneObject*> stack{&object};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->destroyRequested_ = true;
            for (Transform* c : o->transform_.children())
                stack.push_back(&c->object());
        }
    }
    // Only the root is queued, as destroyNow takes the tree below it. With a time of 10, a delay
    // of 2 is due at 12; a negative delay counts as 0 and is due at 10.
    destroyQueue_.push_back({Ref<Object>(&object), now + std::max(0.0f, delaySeconds)});
}

void Scene::destroy(Component& component) {
    if (component.destroyRequested_)
        return;
    component.destroyRequested_ = true;
    ++destroyStamp_;
    destroyQueue_.push_back({Ref<Object>(&component), engine_.time().time});
}

// Handles entries whose time has come and drops those whose target is gone. The return value
// counts destroyed trees, not objects: a root with four children adds 1.
std::size_t Scene::processDestroyQueue(double now) {
    std::size_t destroyedObjects = 0;
    // onDestroy callbacks may queue more; run until nothing due is left.
    for (bool progress = true; progress;) {
        progress = false;
        // Due entries are moved out before any callback runs, because onDestroy may add to
        // destroyQueue_. Such additions are looked at in the next round.
        std::vector<PendingDestroy> due;
        for (auto it = destroyQueue_.begin(); it != destroyQueue_.end();) {
            if (it->due <= now || !it->target) {
                due.push_back(*it);
                it = destroyQueue_.erase(it);
            } else
                ++it;
        }
        for (const PendingDestroy& d : due) {
            Object* target = d.target.get();
            if (!target)
                continue;
            progress = true;
            if (auto* o = dynamic_cast<SceneObject*>(target)) {
                // One object can be due twice, for instance when a child and its parent are both
                // queued. If the parent went first, the child is already destroyed and is skipped.
                if (!o->destroyed_) {
                    destroyNow(*o);
                    ++destroyedObjects;
                }
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                destroyComponentNow(*c);
            }
        }
        removeDeadEntries();
    }
    return destroyedObjects;
}

void Scene::destroyNow(SceneObject& root) {
    // The whole tree: disable (parents first), then onDestroy, then free.
    std::vector<SceneObject*> tree{&root};
    // The vector grows while it is walked, which puts parents ahead of their children; hence the
    // index instead of iterators.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* c : tree[i]->transform_.children())
            tree.push_back(&c->object());
    for (SceneObject* o : tree)
        o->destroyRequested_ = true;
    ++destroyStamp_;
    // The whole tree is deactivated before the first onDestroy runs, so no callback finds another
    // part of the tree still active.
    for (SceneObject* o : tree) {
        if (o->inHierarchyCache_) {
            o->inHierarchyCache_ = false;
            for (std::size_t i = 0; i < o->components_.size(); ++i)
                o->deactivateComponent(*o->components_[i]);
        }
    }
    for (SceneObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroyRequested_ = true;
            engine_.componentGone(c);
            // A component that never awoke gets no onDestroy but is still marked, or
            // removeDeadEntries would leave its pointer in the lists. The flag is set before the
            // call so that code run from the callback already sees it as destroyed.
            if (c.awoken_ && !c.destroyed_) {
                c.destroyed_ = true;
                c.onDestroy();
            }
            c.destroyed_ = true;
        }
        o->destroyed_ = true;
    }
    // Detaching the root is enough, since its descendants are freed along with it.
    root.transform_.detachFromParent();
    needsCompaction_ = true;
}

void Scene::destroyComponentNow(Component& c) {
    if (c.destroyed_)
        return;
    SceneObject& o = *c.owner_;
    o.deactivateComponent(c);
    engine_.componentGone(c);
    if (c.awoken_) {
        c.destroyed_ = true;
        c.onDestroy();
    }
    c.destroyed_ = true;
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        // The component leaves its owner at once, but its memory moves to graveyard_: the scene's
        // lists still point to it until removeDeadEntries has run.
        graveyard_.push_back(std::move(*it));
        o.components_.erase(it);
    }
    needsCompaction_ = true;
}

void Scene::removeDeadEntries() {
    if (!needsCompaction_)
        return;
    needsCompaction_ = false;
    // The order matters. The predicate reads the component itself, so the pointer lists are purged
    // first, and only then do objects_ and graveyard_ free the memory.
    const auto dead = [](Component* c) { return c->destroyed_; };
    if (std::erase_if(components_, dead) > 0)
        ++componentsVersion_;
    std::erase_if(fixedUpdaters_, dead);
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
    graveyard_.clear();
}

// Destroys whole trees by the root's keepOnLoad_ flag; the flag on a child is not looked at.
// Dormant roots survive because roots() leaves them out, so a tree being loaded is not wiped.
void Scene::clearForLoad() {
    for (SceneObject* r : roots())
        if (!r->keepOnLoad_ && !r->destroyed_)
            destroyNow(*r);
    // Entries for objects that were kept stay queued, so a delayed destroy still comes due after
    // the load. A target that is gone fails both casts and its entry is removed.
    std::erase_if(destroyQueue_, [](const PendingDestroy& d) {
        const Object* t = d.target.get();
        if (auto* o = dynamic_cast<const SceneObject*>(t))
            return o->destroyed_;
        if (auto* c = dynamic_cast<const Component*>(t))
            return c->destroyed_;
        return true;
    });
    removeDeadEntries();
}

// Unlike clearForLoad, this ignores keepOnLoad_ and takes dormant trees as well. The queues are
// emptied too, so no delayed destroy or pending start carries over.
void Scene::clearAll() {
    std::vector<SceneObject*> all; // roots, dormant ones too
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->destroyed_)
            all.push_back(o.get());
    for (SceneObject* r : all)
        if (!r->destroyed_)
            destroyNow(*r);
    destroyQueue_.clear();
    removeDeadEntries();
    pendingStart_.clear();
}

} // namespace platform
