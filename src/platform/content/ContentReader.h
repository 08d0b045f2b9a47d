#pragma once
// Reads scene and prefab files into object trees and checks all of it before anything is built.
// Every problem becomes one LoadError and reading goes on past it, so one run lists them all.

#include "platform/content/JsonDocument.h"
#include "platform/content/LoadError.h"
#include "platform/content/ObjectTree.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

struct PrefabDef {
    std::string name;   // as placed: "Explosion" for prefabs/Explosion.json
    ObjectTree tree;    // node 0 is the root; empty when the file could not be parsed
    bool ready = false; // the tree is complete: it can be placed (false while it is being read)
};

// What a read produced; trees point into its documents, so plans keep it alive.
struct ContentLibrary {
    std::vector<std::shared_ptr<const JsonDocument>> documents;
    std::unordered_map<std::string, std::shared_ptr<PrefabDef>> prefabs; // by name; null: no such file
};

class DocumentCache;

class ContentReader {
public:
    // documents: parsed files kept across reads (may be null: every file is parsed afresh).
    explicit ContentReader(std::filesystem::path contentDir, DocumentCache* documents = nullptr);
    ~ContentReader();

    // content/scenes/<name>.json with its includes and the prefabs it uses; false on any problem.
    bool readScene(std::string_view name, ObjectTree& out);
    // content/prefabs/<name>.json and the prefabs it uses; nullptr on any problem.
    const PrefabDef* readPrefab(std::string_view name);

    const std::vector<LoadError>& errors() const { return errors_; }
    const std::shared_ptr<ContentLibrary>& library() const { return library_; }

private:
    struct FileState;
    struct PendingCheck;
    class CheckingResolver;

    // The prefab of that name, read on first use; nullptr when there is no such file.
    const PrefabDef* prefab(const std::string& name);
    std::shared_ptr<const JsonDocument> load(const std::string& file, bool& missing);
    void error(const JsonDocument& doc, std::string object, std::string key, std::string message);
    void checkKeys(const JsonDocument& doc, const json& j, std::initializer_list<std::string_view> allowed,
                   const std::string& object, const std::string& prefix);
    void reportRepeated(const JsonDocument& doc, const json& j, const std::string& object,
                        const std::string& prefix);
    void reportRepeatedInside(const JsonDocument& doc, const json& value, const std::string& object,
                              const std::string& key);

    void readObjectsFile(FileState& fs, const json& root);
    void readInclude(FileState& fs, const json& entry, std::size_t index);
    std::int32_t readObject(FileState& fs, const json& j, std::int32_t parent, const std::string& parentPath,
                            const std::string& selfKey);
    // tag, layer, active and transform; other keys are left to the caller.
    void readAttributes(FileState& fs, const json& j, std::int32_t node, const std::string& path,
                        const std::string& prefix);
    void readTransform(FileState& fs, const json& j, std::int32_t node, const std::string& path,
                       const std::string& key);
    void readComponent(FileState& fs, const json& j, std::int32_t node, const std::string& path,
                       const std::string& key);
    // Field values of component `component` of node; reportNode: the object messages name.
    void readValues(FileState& fs, const json& j, std::int32_t node, std::size_t component,
                    std::int32_t reportNode, const std::string& path, const std::string& prefix,
                    bool typeKeyReserved);
    void readOverrides(FileState& fs, const json& j, std::int32_t root, const PrefabDef& def,
                       const std::string& path);
    void overrideComponent(FileState& fs, const json& j, const TypeInfo& type, std::int32_t node,
                           std::int32_t reportNode, const std::string& path, const std::string& key);
    void runChecks();
    // Every field a type marks required must have a non-null value in the tree.
    void checkRequired(const ObjectTree& tree);

    std::filesystem::path contentDir_;         // content/ of the game
    DocumentCache* documents_;                 // not owning: the loader's cache, or null
    std::vector<LoadError> errors_;            // every problem found, in the order found
    std::shared_ptr<ContentLibrary> library_;  // what has been read
    std::vector<PendingCheck> checks_;         // field values to check once every tree is complete
    std::vector<std::string> includeStack_;    // files being read, outermost first (cycles)
    std::unordered_set<std::string> included_; // every scene file read (a file included twice)
    std::vector<std::string> prefabStack_;     // prefabs being read, outermost first (cycles)
};

} // namespace platform
