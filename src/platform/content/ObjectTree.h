#pragma once
// What the reader makes of content files: a flat list of objects to build (parents before their
// children), with their components and the field values to fill in, and the id scopes that
// references are looked up in. A placed prefab is a copy of the prefab's list with its own scope.

#include "platform/Reflection.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

struct JsonDocument;

// A field value to fill in once every object exists (references may point forward).
struct PlannedValue {
    const FieldInfo* field = nullptr; // of the component's type
    const json* value = nullptr;      // into a document the tree's owner keeps alive
    std::uint32_t scope = 0;          // where ids in the value are looked up
};

struct PlannedComponent {
    const TypeInfo* type = nullptr;   // registered type; its factory makes the component
    bool enabled = true;              // "enabled": false builds it disabled
    std::vector<PlannedValue> values; // applied in order; an override replaces the value it overrides
};

struct PlannedObject {
    std::string name;                           // object name (also what a path of names in messages shows)
    std::int32_t parent = -1;                   // index in the tree, -1 for a root
    std::string tag = "Untagged";               // as the object's own default
    int layer = 0;                              // collision layer, 0 to 31
    bool active = true;                         // activeSelf
    bool keepOnLoad = false;                    // dontDestroyOnLoad; only roots carry it
    glm::vec3 position{0.0f};                   // local, metres
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // local
    glm::vec3 scale{1.0f};                      // local
    std::vector<PlannedComponent> components;   // in file order (a placement's come first)
    const JsonDocument* source = nullptr;       // file it was written in, for messages; not owning
};

// The ids (and unique names) of one file's objects, as local node indices.
class IdIndex {
public:
    // False when the id is taken already (first holds its node).
    bool addId(const std::string& id, std::int32_t node, std::int32_t& first);
    void addName(const std::string& name, std::int32_t node);
    // The node an id or a unique name stands for; -1 with a message when none or several.
    std::int32_t lookup(const std::string& id, std::string& error) const;

private:
    std::unordered_map<std::string, std::int32_t> ids_;   // explicit ids
    std::unordered_map<std::string, std::int32_t> names_; // object names; kAmbiguous when shared
    static constexpr std::int32_t kAmbiguous = -2;        // a name several objects share
};

struct Scope {
    std::shared_ptr<IdIndex> index; // the file's ids; shared by every placement of the same prefab
    std::int32_t base = 0;          // node index of the scope's first object in this tree
};

// A scene file's "physics" block: names for collision layers and the pairs of layers that never
// meet. A scene without one runs with every pair meeting and only "Default" named.
struct SceneLayers {
    std::vector<std::pair<int, std::string>> names; // layer index and its name
    std::vector<std::pair<int, int>> apart;         // pairs of layers that do not meet
};

struct ObjectTree {
    std::vector<PlannedObject> nodes; // parents before their children, in file order
    std::vector<Scope> scopes;        // scope 0: the file's own ids
    SceneLayers layers;               // the scene file's physics block (not copied by append)

    // The node that id names in a scope; -1 with a message when none.
    std::int32_t lookup(std::uint32_t scope, const std::string& id, std::string& error) const;
    // Appends a copy of other below parent (-1: as roots); returns the node index of its first node.
    std::int32_t append(const ObjectTree& other, std::int32_t parent);
    // Path of names from the root, "Canvas/panelGift".
    std::string pathOf(std::int32_t node) const;
};

// A reference value as written: {"ref": id} or {"prefab": name}, with an optional "component".
struct RefValue {
    const std::string* ref = nullptr;       // id of an object of the file
    const std::string* prefab = nullptr;    // name of a prefab (its template)
    const std::string* component = nullptr; // component type name
};
// Reads the shape of a reference; allowOperation: an "op" key may come with it (bindings).
bool parseRefValue(const json& v, bool allowOperation, RefValue& out, std::string& error);

// Which of an object's components a reference means. named: the type the reference names
// ("component"); wanted: the type the field holds; operation: one the component must have.
// typeAt(i) gives the type of component i (nullptr for an unregistered one). -1 and a message
// when none fits.
template <class TypeAt>
int pickComponent(std::size_t count, TypeAt typeAt, const TypeInfo* named, const TypeInfo* wanted,
                  std::string_view operation, const std::string& objectName, std::string& error) {
    for (std::size_t i = 0; i < count; ++i) {
        const TypeInfo* t = typeAt(i);
        if (!t)
            continue;
        if (named) {
            if (!t->isA(*named))
                continue;
            if (wanted && !t->isA(*wanted))
                return error = named->name + " is not a " + wanted->name, -1;
            if (!operation.empty() && !t->operation(operation))
                return error = t->name + " has no operation '" + std::string(operation) + "'", -1;
            return static_cast<int>(i);
        }
        if (wanted && !t->isA(*wanted))
            continue;
        if (!operation.empty() && !t->operation(operation))
            continue;
        return static_cast<int>(i);
    }
    if (named)
        error = "'" + objectName + "' has no " + named->name + " component";
    else if (wanted)
        error = "'" + objectName + "' has no " + wanted->name + " component";
    else if (!operation.empty())
        error = "no component of '" + objectName + "' has an operation '" + std::string(operation) + "'";
    else
        error = "'" + objectName + "' has no components";
    return -1;
}

} // namespace platform
