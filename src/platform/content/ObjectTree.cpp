/*
 * Finds objects by the ids and names in content files, checks the shape of references and copies
 * one object tree into another. An IdIndex holds node numbers local to its file; a Scope adds the
 * base that makes them numbers of the whole tree. That is why placements of one prefab can share
 * an index.
 */
#include "platform/content/ObjectTree.h"

namespace platform {

// try_emplace leaves a taken id alone, so on a duplicate first is the earlier node, otherwise node
// itself.
bool IdIndex::addId(const std::string& id, std::int32_t node, std::int32_t& first) {
    auto [it, inserted] = ids_.try_emplace(id, node);
    first = it->second;
    return inserted;
}

void IdIndex::addName(const std::string& name, std::int32_t node) {
    auto [it, inserted] = names_.try_emplace(name, node);
    // A shared name is marked, not removed, so a third object of that name cannot make it look
    // unique again.
    if (!inserted)
        it->second = kAmbiguous;
}

std::int32_t IdIndex::lookup(const std::string& id, std::string& error) const {
    if (auto it = ids_.find(id); it != ids_.end())
        return it->second;
    // Ids win: names are tried only when no id matches, so giving one object the name as its id
    // settles an ambiguity.
    auto it = names_.find(id);
    if (it == names_.end()) {
        error = "no object with id '" + id + "'";
        return -1;
    }
    if (it->second == kAmbiguous) {
        error = "'" + id + "' names more than one object; give the one you mean an id";
        return -1;
    }
    return it->second;
}

// out points into v, so v must outlive it; after a failure out may be partly filled.
bool parseRefValue(const json& v, bool allowOperation, RefValue& out, std::string& error) {
    out = {};
    if (!v.is_object()) {
        error = R"(expected {"ref": id} or {"prefab": name})";
        return false;
    }
    for (const auto& [key, value] : v.get_ref<const json::object_t&>()) {
        const std::string** slot = key == "ref"         ? &out.ref
                                   : key == "prefab"    ? &out.prefab
                                   : key == "component" ? &out.component
                                                        : nullptr;
        if (slot) {
            if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                error = "'" + key + "' must be a non-empty string";
                return false;
            }
            *slot = &value.get_ref<const std::string&>();
        } else if (key == "op") {
            if (!allowOperation) {
                error = "an operation binding (\"op\") is not a value of this field";
                return false;
            }
        } else {
            error = "unknown key '" + key + "' in a reference";
            return false;
        }
    }
    if (out.ref && out.prefab) {
        error = R"(a reference has "ref" or "prefab", not both)";
        return false;
    }
    if (!out.ref && !out.prefab) {
        error = R"(a reference needs "ref" (an id) or "prefab" (a name))";
        return false;
    }
    return true;
}

std::int32_t ObjectTree::lookup(std::uint32_t scope, const std::string& id, std::string& error) const {
    const Scope& s = scopes[scope];
    const std::int32_t local = s.index->lookup(id, error);
    // With base 10, local node 2 is tree node 12; the sign is tested first, as -1 + 10 would pass
    // for node 9.
    return local < 0 ? -1 : s.base + local;
}

std::int32_t ObjectTree::append(const ObjectTree& other, std::int32_t parent) {
    // Both bases are taken before anything is added. Appending to 5 nodes and 1 scope turns a
    // copied parent 0 into 5 and a value's scope 0 into 1.
    const auto nodeBase = static_cast<std::int32_t>(nodes.size());
    const auto scopeBase = static_cast<std::uint32_t>(scopes.size());
    for (const Scope& s : other.scopes)
        scopes.push_back({s.index, s.base + nodeBase});
    nodes.reserve(nodes.size() + other.nodes.size());
    for (const PlannedObject& n : other.nodes) {
        PlannedObject& copy = nodes.emplace_back(n);
        copy.parent = n.parent < 0 ? parent : n.parent + nodeBase;
        for (PlannedComponent& c : copy.components)
            for (PlannedValue& v : c.values)
                v.scope += scopeBase;
    }
    return nodeBase;
}

std::string ObjectTree::pathOf(std::int32_t node) const {
    std::string path = nodes[node].name;
    for (std::int32_t p = nodes[node].parent; p >= 0; p = nodes[p].parent)
        path = nodes[p].name + "/" + path;
    return path;
}

} // namespace platform
