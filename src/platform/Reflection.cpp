/*
 * Keeps the table of component types and answers lookups by name or by C++ type, so that text can
 * reach fields and operations. The registry owns each TypeInfo on the heap and both maps point to
 * it, which keeps the pointers it hands out valid as more types are added. A Call resolves its
 * target afresh on each run, so it can outlive the component.
 */
#include "platform/Reflection.h"

#include <spdlog/spdlog.h>

namespace platform {

bool Call::operator()() const {
    Component* c = target.get();
    if (!c) {
        spdlog::warn("ENGINE: call of '{}' on a destroyed component", operation);
        return false;
    }
    if (!c->callOperation(operation)) {
        spdlog::warn("ENGINE: '{}' has no operation '{}'", c->typeName(), operation);
        return false;
    }
    return true;
}

namespace detail {

// out may be partly filled on failure: [1, "a"] with n = 2 writes out[0] before it fails.
bool readFloats(const json& v, float* out, int n, std::string& err) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) {
        err = "expected an array of " + std::to_string(n) + " numbers";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!v[i].is_number()) {
            err = "expected an array of " + std::to_string(n) + " numbers";
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}

json writeObjectRef(const Object* o) {
    if (!o)
        return nullptr;
    if (auto* so = dynamic_cast<const SceneObject*>(o))
        return json{{"ref", so->name()}};
    if (auto* c = dynamic_cast<const Component*>(o))
        return json{{"ref", c->name()}, {"component", std::string(c->typeName())}};
    return nullptr;
}

// Lets the field templates look up a type ahead of the declaration of Registry.
const TypeInfo* typeInfoOf(std::type_index t) {
    return Registry::instance().find(t);
}

} // namespace detail

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

const Operation* TypeInfo::operation(std::string_view opName) const {
    auto it = operations.find(opName);
    return it == operations.end() ? nullptr : &it->second;
}

// Walks up the base chain comparing addresses, which works because a registered type has one
// TypeInfo; a type counts as being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other)
            return true;
    return false;
}

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : byName_)
        names.push_back(name);
    return names;
}

const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    // A repeated name is logged but still entered: the newer type takes over the name, while the
    // older one stays reachable by its C++ type.
    if (byName_.contains(info->name))
        spdlog::error("ENGINE: two component types are registered as '{}'", info->name);
    // Taken before the move below empties info.
    const TypeInfo* p = info.get();
    byName_[p->name] = p;
    byType_[p->type] = p;
    types_.push_back(std::move(info));
    return *p;
}

} // namespace platform
