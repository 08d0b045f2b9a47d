/*
 * Turns a planned tree into dormant scene objects in two passes, with a budget per call.
 * createNode makes the objects and stores them in objects_ by node index; fillNode then reads the
 * field values, while BuildResolver turns references into entries of objects_ or prefab templates.
 * created_ and filled_ mark where each pass goes on, so work can pause after any node.
 */
#include "platform/content/TreeBuilder.h"

#include "platform/Scene.h"
#include "platform/content/ContentLoader.h"
#include "platform/internal/SceneInternals.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace platform {

// Resolves references to the objects built (and prefab templates); the reader checked them all.
class TreeBuilder::BuildResolver : public RefResolver {
public:
    explicit BuildResolver(TreeBuilder& builder) : builder_(builder) {}

    // fillNode sets this before each read, since every value carries its own scope and the same id
    // can mean another object in another scope.
    std::uint32_t scope = 0; // scope of the value being read

    bool resolveObject(const json& v, Ref<SceneObject>& out, std::string& error) const override {
        RefValue r;
        if (!parseRefValue(v, false, r, error))
            return false;
        out = target(r, error);
        return static_cast<bool>(out);
    }

    bool resolveComponent(const json& v, const TypeInfo* wanted, std::string_view requiredOperation,
                          Ref<Component>& out, std::string& error) const override {
        RefValue r;
        if (!parseRefValue(v, !requiredOperation.empty(), r, error))
            return false;
        const Ref<SceneObject> object = target(r, error);
        if (!object)
            return false;
        // Without a "component" key named stays null, and the first component that fits wanted and
        // requiredOperation is taken.
        const TypeInfo* named = r.component ? Registry::instance().find(*r.component) : nullptr;
        const auto& components = object->components();
        const int i = pickComponent(
            components.size(), [&](std::size_t k) { return components[k]->typeInfo(); }, named, wanted,
            requiredOperation, object->name(), error);
        if (i < 0)
            return false;
        out = Ref<Component>(components[static_cast<std::size_t>(i)].get());
        return true;
    }

private:
    Ref<SceneObject> target(const RefValue& r, std::string& error) const {
        Ref<SceneObject> found;
        if (r.prefab)
            found = builder_.loader_.prefabTemplate(*r.prefab, builder_.library_);
        else if (const std::int32_t n = builder_.tree_->lookup(scope, *r.ref, error); n >= 0)
            found = builder_.objects_[static_cast<std::size_t>(n)];
        // An object destroyed while loading leaves an empty Ref and no message, so one is made
        // here; a failed lookup's message is kept. error must come in empty for this.
        if (!found && error.empty())
            error = "'" + (r.prefab ? *r.prefab : *r.ref) + "' is gone";
        return found;
    }

    TreeBuilder& builder_;
};

// objects_ is sized through tree_, which works because the class declares tree_ before it.
TreeBuilder::TreeBuilder(ContentLoader& loader, std::shared_ptr<const ContentLibrary> library,
                         std::shared_ptr<const ObjectTree> tree)
    : loader_(loader), library_(std::move(library)), tree_(std::move(tree)), objects_(tree_->nodes.size()) {}

std::size_t TreeBuilder::create(Scene& scene, std::size_t budget) {
    // With 8 of 10 nodes created, a budget of 5 gives 2. A budget of 0 counts as 1, so repeated
    // calls move forward.
    const std::size_t n = std::min(std::max<std::size_t>(budget, 1), tree_->nodes.size() - created_);
    for (std::size_t i = 0; i < n; ++i)
        createNode(scene, created_++);
    return n;
}

std::size_t TreeBuilder::fill(std::size_t budget) {
    if (created_ < tree_->nodes.size())
        return 0;
    BuildResolver resolver(*this);
    const std::size_t n = std::min(std::max<std::size_t>(budget, 1), tree_->nodes.size() - filled_);
    for (std::size_t i = 0; i < n; ++i)
        fillNode(filled_++, resolver);
    return n;
}

bool TreeBuilder::build(Scene& scene, std::size_t budget) {
    budget = std::max<std::size_t>(budget, 1);
    const std::size_t made = create(scene, budget);
    // fill would raise a budget of 0 to 1, hence the test. For 3 nodes and a budget of 5, the
    // first call creates 3 and fills 2; the second fills the last and returns true.
    if (budget > made)
        fill(budget - made);
    return finished();
}

void TreeBuilder::createNode(Scene& scene, std::size_t node) {
    const PlannedObject& planned = tree_->nodes[node];
    Transform* parent = nullptr;
    if (planned.parent >= 0) {
        SceneObject* p = objects_[static_cast<std::size_t>(planned.parent)].get();
        // The node stays empty but counts as created, so the build can still finish. Its children
        // end up here too, and fillNode skips them all.
        if (!p) {
            spdlog::error("CONTENT: {}: object '{}': its parent was destroyed while loading",
                          planned.source->file, tree_->pathOf(static_cast<std::int32_t>(node)));
            return;
        }
        parent = &p->transform();
    }
    SceneObject& o = SceneInternals::createDormantObject(scene, planned.name, parent);
    o.setTag(planned.tag);
    o.setLayer(planned.layer);
    o.transform().setLocalPosition(planned.position);
    o.transform().setLocalRotation(planned.rotation);
    o.transform().setLocalScale(planned.scale);
    o.setActive(planned.active); // a dormant object only keeps the flag
    // Added in planned order, because fillNode matches plan and object by component index.
    for (const PlannedComponent& c : planned.components) {
        Component& added = o.addComponent(c.type->create());
        added.setEnabled(c.enabled);
    }
    objects_[node] = Ref<SceneObject>(o);
}

void TreeBuilder::fillNode(std::size_t node, BuildResolver& resolver) {
    SceneObject* o = objects_[node].get();
    if (!o)
        return;
    const PlannedObject& planned = tree_->nodes[node];
    const auto& components = o->components();
    for (std::size_t i = 0; i < planned.components.size() && i < components.size(); ++i) {
        for (const PlannedValue& v : planned.components[i].values) {
            resolver.scope = v.scope;
            // Fresh for each value, so no old message hides a new one. A failed read is logged and
            // the next value is still read.
            std::string error;
            if (!v.field->read(*components[i], *v.value, resolver, error))
                spdlog::error("CONTENT: {}: object '{}': field '{}' of {}: {}", planned.source->file,
                              tree_->pathOf(static_cast<std::int32_t>(node)), v.field->name,
                              planned.components[i].type->name, error);
        }
    }
}

void TreeBuilder::discard(Scene& scene) {
    // Only the roots are destroyed by hand; the other nodes hang below them.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (tree_->nodes[i].parent < 0)
            if (SceneObject* o = objects_[i].get())
                scene.destroy(*o);
    // Back to full size with empty entries, since createNode writes by index.
    objects_.assign(tree_->nodes.size(), {});
    created_ = filled_ = 0;
}

} // namespace platform
