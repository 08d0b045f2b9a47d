/*
 * Reads a scene or prefab file into a flat tree of planned objects and collects errors as it goes
 * instead of stopping at the first. readScene and readPrefab load the JSON, readObject walks it
 * recursively and reads a prefab when it is first named, and readValues records each field as a
 * pointer into the parsed document. Values are only queued during the walk; runChecks tests them
 * afterwards, when references can see all objects. The library keeps the documents and prefabs
 * alive for whoever builds from the result.
 */
#include "platform/content/ContentReader.h"

#include "platform/Transform.h"
#include "platform/content/ContentChecks.h"
#include "platform/content/DocumentCache.h"

#include <algorithm>

namespace platform {

namespace {

// Layers the collision matrix knows.
constexpr int kMaxLayer = 31;

// Counts the single-character insertions, deletions and replacements that turn a into b, keeping
// one row of the table instead of all of them. For "ab" and "b" the row starts as 0 1, becomes 1 1
// after 'a' and 2 1 after 'b', so the result is 1.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old value is the diagonal neighbour of the next column, so it is saved before
            // being overwritten.
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// " (did you mean 'mass'?)" when a candidate is close to the word, else "".
template <class Names> std::string suggestion(std::string_view word, const Names& candidates) {
    std::string_view best;
    // The bound is one past the largest distance accepted: a word of 5 letters gives max(2, 1) + 1
    // = 3, so 2 edits still count as close, while 12 letters give 5 and allow 4. Each better
    // candidate lowers it, and of equally close ones the first stays.
    std::size_t bestDistance = std::max<std::size_t>(2, word.size() / 3) + 1;
    for (std::string_view c : candidates) {
        // The distance is at least the difference in length: a name of a megabyte is not compared.
        const std::size_t lengthGap =
            word.size() > c.size() ? word.size() - c.size() : c.size() - word.size();
        if (lengthGap >= bestDistance)
            continue;
        const std::size_t d = editDistance(word, c);
        if (d < bestDistance)
            best = c, bestDistance = d;
    }
    return best.empty() ? std::string() : " (did you mean '" + std::string(best) + "'?)";
}

std::string joinKey(const std::string& prefix, std::string_view key) {
    return prefix.empty() ? std::string(key) : prefix + "." + std::string(key);
}

// "objects" and 3 give "objects[3]".
std::string indexed(std::string_view key, std::size_t i) {
    return std::string(key) + "[" + std::to_string(i) + "]";
}

// Null means the key is absent. A key whose value is JSON null gives a pointer to that null, so
// callers can tell the two apart and report it as a wrong type.
const json* member(const json& j, std::string_view key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Accepts the null that member gives for an absent key. The result points into the document and is
// valid only as long as that is.
const std::string* nonEmptyString(const json* v) {
    return v && v->is_string() && !v->get_ref<const std::string&>().empty()
               ? &v->get_ref<const std::string&>()
               : nullptr;
}

// A name that stays inside its folder: relative, without "..".
bool safeRelativePath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos)
        return false;
    // The loop also runs with start equal to the size, which catches a trailing slash: "parts/"
    // gives "parts" and then an empty part, and is refused. "parts/a.json" passes.
    std::size_t start = 0;
    while (start <= p.size()) {
        const std::size_t end = std::min(p.find('/', start), p.size());
        const std::string_view part(p.data() + start, end - start);
        if (part.empty() || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string chain(const std::vector<std::string>& stack, const std::string& from,
                  std::string_view separator) {
    // With a stack of a, b, c and from = b this gives b -> c -> b: what came before the cycle is
    // left out.
    std::string s;
    auto it = std::find(stack.begin(), stack.end(), from);
    for (; it != stack.end(); ++it)
        s += *it + std::string(separator);
    return s + from;
}

} // namespace

// Holds references, so it may live only while the document and the tree do. An included file gets
// its own doc but shares the tree and scope of the file that includes it.
struct ContentReader::FileState {
    const JsonDocument& doc; // the file being read
    ObjectTree& tree;        // where its objects go
    std::uint32_t scope;     // scope its ids go into
};

// A field value waiting for runChecks. Objects are kept by index because the node list grows while
// reading, which would leave pointers to nodes dangling. node and owner differ for an override of
// a prefab's child: the message names the placement, but the component sits on the child.
struct ContentReader::PendingCheck {
    const ObjectTree* tree = nullptr; // not owning: the reader's output or one of its prefabs
    std::int32_t node = -1;           // object the message names
    std::int32_t owner = -1;          // object the field's component is on
    std::string key;                  // key path the message names
    const TypeInfo* type = nullptr;   // component type the field belongs to
    PlannedValue value;
};

// Checks references against the trees read so far; handles stay empty.
class ContentReader::CheckingResolver : public RefResolver {
public:
    explicit CheckingResolver(ContentReader& reader) : reader_(reader) {}

    // runChecks sets tree and scope before every check, since one resolver serves values from
    // different trees.
    const ObjectTree* tree = nullptr; // not owning: tree of the value being checked
    std::uint32_t scope = 0;          // scope of the value being checked

    bool resolveObject(const json& v, Ref<SceneObject>& out, std::string& error) const override {
        out.reset();
        RefValue r;
        if (!parseRefValue(v, false, r, error))
            return false;
        if (r.component) {
            error = "an object reference names no component";
            return false;
        }
        // A prefab named as a value is read at this point if it has not been yet, which may queue
        // further checks.
        if (r.prefab)
            return prefabOrError(*r.prefab, error) != nullptr;
        return tree->lookup(scope, *r.ref, error) >= 0;
    }

    bool resolveComponent(const json& v, const TypeInfo* wanted, std::string_view requiredOperation,
                          Ref<Component>& out, std::string& error) const override {
        out.reset();
        RefValue r;
        if (!parseRefValue(v, !requiredOperation.empty(), r, error))
            return false;
        const TypeInfo* named = nullptr;
        if (r.component) {
            named = Registry::instance().find(*r.component);
            if (!named) {
                error = "unknown component type '" + *r.component + "'" +
                        suggestion(*r.component, Registry::instance().typeNames());
                return false;
            }
        }
        const std::vector<PlannedComponent>* components = nullptr;
        if (r.prefab) {
            const PrefabDef* def = prefabOrError(*r.prefab, error);
            if (!def)
                return false;
            // A prefab whose file could not be parsed has no nodes, so front() must not be reached
            // for it.
            if (!def->ready || def->tree.nodes.empty())
                return true; // its own problems are reported with its file
            components = &def->tree.nodes.front().components;
        } else {
            const std::int32_t n = tree->lookup(scope, *r.ref, error);
            if (n < 0)
                return false;
            components = &tree->nodes[n].components;
        }
        const std::string& objectName = r.prefab ? *r.prefab : *r.ref;
        // Works on the planned types, since no component exists yet: the callback gives the type
        // at an index, and a negative result is a failure.
        return pickComponent(
                   components->size(), [&](std::size_t i) { return (*components)[i].type; }, named, wanted,
                   requiredOperation, objectName, error) >= 0;
    }

private:
    // Null stands for a missing file or a refused name. A file that exists but is broken still
    // gives a definition, so it is not reported as missing.
    const PrefabDef* prefabOrError(const std::string& name, std::string& error) const {
        const PrefabDef* def = reader_.prefab(name);
        if (!def)
            error = "no prefab '" + name + "' (prefabs/" + name + ".json)";
        return def;
    }

    ContentReader& reader_;
};

// documents may be null; load then reads each file directly from the content folder.
ContentReader::ContentReader(std::filesystem::path contentDir, DocumentCache* documents)
    : contentDir_(std::move(contentDir)), documents_(documents),
      library_(std::make_shared<ContentLibrary>()) {}

ContentReader::~ContentReader() = default;

// ---- messages --------------------------------------------------------------------------------------

void ContentReader::error(const JsonDocument& doc, std::string object, std::string key, std::string message) {
    errors_.push_back({doc.file, std::move(object), std::move(key), std::move(message)});
}

// The parsed object keeps one value per key, so repeats can be found only in the document's own
// record of them.
void ContentReader::reportRepeated(const JsonDocument& doc, const json& j, const std::string& object,
                                   const std::string& prefix) {
    for (const std::string& k : doc.repeatedKeysOf(j))
        error(doc, object, joinKey(prefix, k), "given more than once");
}

void ContentReader::reportRepeatedInside(const JsonDocument& doc, const json& value,
                                         const std::string& object, const std::string& key) {
    // Spares the walk through the value when the document has no repeated keys at all.
    if (doc.repeatedKeys.empty())
        return;
    if (value.is_object()) {
        reportRepeated(doc, value, object, key);
        for (const auto& [k, v] : value.get_ref<const json::object_t&>())
            reportRepeatedInside(doc, v, object, key + "." + k);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            reportRepeatedInside(doc, value[i], object, indexed(key, i));
    }
}

// j must be an object, since get_ref throws on any other type; the callers test that first.
// Repeated keys of j itself are reported here too, so callers of this method do not do it again.
void ContentReader::checkKeys(const JsonDocument& doc, const json& j,
                              std::initializer_list<std::string_view> allowed, const std::string& object,
                              const std::string& prefix) {
    for (const auto& [key, value] : j.get_ref<const json::object_t&>())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            error(doc, object, joinKey(prefix, key), "unknown key '" + key + "'" + suggestion(key, allowed));
    reportRepeated(doc, j, object, prefix);
}

// ---- files -----------------------------------------------------------------------------------------

std::shared_ptr<const JsonDocument> ContentReader::load(const std::string& file, bool& missing) {
    std::shared_ptr<const JsonDocument> doc = documents_ ? documents_->read(file, errors_, missing)
                                                         : readJsonFile(contentDir_, file, errors_, missing);
    // Planned values and the objects' source pointers refer to the document, so the library holds
    // it after the caller's own pointer is gone.
    if (doc)
        library_->documents.push_back(doc);
    return doc;
}

bool ContentReader::readScene(std::string_view name, ObjectTree& out) {
    const std::string sceneName(name);
    const std::string file = "scenes/" + sceneName + ".json";
    out = {};
    // Scope 0 starts at node 0 and is shared by the scene file and everything it includes.
    out.scopes.push_back({std::make_shared<IdIndex>(), 0});
    bool missing = false;
    std::shared_ptr<const JsonDocument> doc = safeRelativePath(sceneName) ? load(file, missing) : nullptr;
    if (!doc) {
        // A refused name is reported like a missing file and never reaches the disk. Other
        // failures are left to load, which is given errors_ for them.
        if (missing || !safeRelativePath(sceneName))
            errors_.push_back({file, "", "", "no such scene file"});
        return false;
    }
    const json& root = doc->root;
    if (!root.is_object()) {
        error(*doc, "", "", "expected a JSON object at the top");
        return false;
    }
    checkKeys(*doc, root, {"scene", "physics", "include", "objects"}, "", "");
    if (const json* s = member(root, "scene"); s && !(s->is_string() && s->get<std::string>() == sceneName))
        error(*doc, "", "scene", "expected \"" + sceneName + "\", the name of the file");
    // Before any object: their layers may be given by these names.
    if (const json* physics = member(root, "physics"))
        readPhysics(*doc, *physics, out.layers);
    // The stack holds the files being read at the moment, the set every file taken in so far.
    // Starting both with the scene file makes an include of it show up as a cycle.
    includeStack_ = {file};
    included_ = {file};
    FileState fs{*doc, out, 0};
    readObjectsFile(fs, root);
    // Only now are all objects known, so a value may refer to an object that comes later in its
    // file or in another include.
    runChecks();
    // Looks at the finished tree, with overrides applied: a required reference left empty in a
    // prefab may be filled by its placement.
    checkRequired(out);
    return errors_.empty();
}

void ContentReader::readObjectsFile(FileState& fs, const json& root) {
    // Objects of included files come first, in the order of the include list (each with its own
    // includes before it), then the file's own objects: a main file lists its parts, then extras.
    if (const json* includes = member(root, "include")) {
        // A wrong type is reported and the rest of the file is still read, so its other problems
        // are reported in the same load.
        if (!includes->is_array())
            error(fs.doc, "", "include", "expected an array of file paths");
        else
            for (std::size_t i = 0; i < includes->size(); ++i)
                readInclude(fs, (*includes)[i], i);
    }
    // Parent -1 marks a root object, and with an empty parent path its own name starts the path
    // used in messages.
    if (const json* objects = member(root, "objects")) {
        if (!objects->is_array())
            error(fs.doc, "", "objects", "expected an array of objects");
        else
            for (std::size_t i = 0; i < objects->size(); ++i)
                readObject(fs, (*objects)[i], -1, "", indexed("objects", i));
    }
}

// "physics": {"layers": {"Drones": 10, ...}, "apart": [["Drones", "Default"], ...]}
void ContentReader::readPhysics(const JsonDocument& doc, const json& physics, SceneLayers& out) {
    if (!physics.is_object()) {
        error(doc, "", "physics", "expected an object with \"layers\" and \"apart\"");
        return;
    }
    checkKeys(doc, physics, {"layers", "apart"}, "", "physics");
    // Layers come before "apart" because the pairs there are looked up among the names stored
    // here.
    if (const json* layers = member(physics, "layers")) {
        if (!layers->is_object()) {
            error(doc, "", "physics.layers", "expected an object of layer names and numbers");
        } else {
            for (const auto& [name, number] : layers->get_ref<const json::object_t&>()) {
                const std::string key = "physics.layers." + name;
                // The type is tested first because get throws on a value that is no number. The
                // range is tested as long long, so 4294967297 is refused instead of being cut down
                // to 1 by the later get<int>.
                if (!number.is_number_integer() || number.get<long long>() < 1 ||
                    number.get<long long>() > kMaxLayer) {
                    error(doc, "", key, "expected an integer from 1 to " + std::to_string(kMaxLayer));
                    continue;
                }
                const int layer = number.get<int>();
                const auto taken = std::find_if(out.names.begin(), out.names.end(),
                                                [&](const auto& n) { return n.first == layer; });
                if (name == "Default") {
                    error(doc, "", key, "\"Default\" is layer 0 and cannot be moved");
                    continue;
                }
                if (taken != out.names.end()) {
                    error(doc, "", key,
                          "layer " + std::to_string(layer) + " is named '" + taken->second + "' already");
                    continue;
                }
                // out carries the names on with the tree, while layerNames_ serves the lookups by
                // name during this read.
                out.names.emplace_back(layer, name);
                layerNames_[name] = layer;
            }
        }
    }
    if (const json* apart = member(physics, "apart")) {
        if (!apart->is_array()) {
            error(doc, "", "physics.apart", "expected an array of pairs of layer names");
            return;
        }
        for (std::size_t i = 0; i < apart->size(); ++i) {
            const json& pair = (*apart)[i];
            const std::string key = indexed("physics.apart", i);
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                error(doc, "", key, "expected a pair of layer names");
                continue;
            }
            // -1 marks a name that was not found. Both ends are looked up before deciding, so two
            // unknown names give two errors, and the pair is kept only when both are known.
            int ends[2] = {-1, -1};
            for (int e = 0; e < 2; ++e) {
                const std::string name = pair[static_cast<std::size_t>(e)].get<std::string>();
                if (auto it = layerNames_.find(name); it != layerNames_.end())
                    ends[e] = it->second;
                else
                    error(doc, "", indexed(key, static_cast<std::size_t>(e)),
                          "unknown layer '" + name + "'" + suggestion(name, layerNameList()));
            }
            if (ends[0] >= 0 && ends[1] >= 0)
                out.apart.emplace_back(ends[0], ends[1]);
        }
    }
}

std::vector<std::string> ContentReader::layerNameList() const {
    std::vector<std::string> names;
    for (const auto& [name, layer] : layerNames_)
        names.push_back(name);
    // suggestion keeps the first of equally close names, so sorting makes a tie fall to the
    // alphabetically first.
    std::sort(names.begin(), names.end());
    return names;
}

void ContentReader::readInclude(FileState& fs, const json& entry, std::size_t index) {
    const std::string key = indexed("include", index);
    const std::string* path = nonEmptyString(&entry);
    if (!path) {
        error(fs.doc, "", key, "expected a file path relative to scenes/");
        return;
    }
    if (!safeRelativePath(*path)) {
        error(fs.doc, "", key, "'" + *path + "' is not a path inside scenes/");
        return;
    }
    // The path counts from scenes/, not from the folder of the including file, and is used with
    // the extension it is written with.
    const std::string file = "scenes/" + *path;
    // Tested before the set: an open file is in both, and the cycle message is the more exact one.
    if (std::find(includeStack_.begin(), includeStack_.end(), file) != includeStack_.end()) {
        error(fs.doc, "", key, "include cycle: " + chain(includeStack_, file, " -> "));
        return;
    }
    // Reading a file twice would add its objects twice and make their ids collide.
    if (included_.contains(file)) {
        error(fs.doc, "", key, "'" + file + "' is included more than once");
        return;
    }
    included_.insert(file);
    bool missing = false;
    std::shared_ptr<const JsonDocument> doc = load(file, missing);
    if (!doc) {
        if (missing)
            error(fs.doc, "", key, "no such file '" + file + "'");
        return;
    }
    if (!doc->root.is_object()) {
        error(*doc, "", "", "expected a JSON object at the top");
        return;
    }
    // "scene" and "physics" belong to the scene file alone; in an included file they are unknown
    // keys.
    checkKeys(*doc, doc->root, {"include", "objects"}, "", "");
    includeStack_.push_back(file);
    // With the same tree and scope, ids must be unique across all files of the scene, and an
    // object in one file can refer to an object in another.
    FileState inner{*doc, fs.tree, fs.scope};
    readObjectsFile(inner, doc->root);
    // The file leaves the stack but stays in included_, so a later include of it is reported as a
    // repeat and not as a cycle.
    includeStack_.pop_back();
}

const PrefabDef* ContentReader::prefab(const std::string& name) {
    // A null entry is a hit as well: a missing file or a refused name leaves its slot empty and is
    // not tried again by this reader.
    if (auto it = library_->prefabs.find(name); it != library_->prefabs.end())
        return it->second.get();
    std::shared_ptr<PrefabDef>& slot = library_->prefabs[name];
    if (!safeRelativePath(name))
        return nullptr;
    const std::string file = "prefabs/" + name + ".json";
    bool missing = false;
    std::shared_ptr<const JsonDocument> doc = load(file, missing);
    if (missing)
        return nullptr;
    auto def = std::make_shared<PrefabDef>();
    def->name = name;
    slot = def; // before reading, so that a prefab placing itself is seen as a cycle
    // The file is there but holds no usable object. The definition stays empty and counts as
    // ready, so placements treat it as known and add no error of their own.
    if (!doc || !doc->root.is_object()) {
        if (doc)
            error(*doc, "", "", "expected a JSON object at the top");
        def->ready = true;
        return def.get();
    }
    const json& root = doc->root;
    checkKeys(*doc, root, {"prefab", "root"}, "", "");
    if (const json* p = member(root, "prefab"); p && !(p->is_string() && p->get<std::string>() == name))
        error(*doc, "", "prefab", "expected \"" + name + "\", the name of the file");
    // A prefab's ids live in its own scope, apart from those of the file that places it.
    def->tree.scopes.push_back({std::make_shared<IdIndex>(), 0});
    if (const json* r = member(root, "root")) {
        prefabStack_.push_back(name);
        FileState fs{*doc, def->tree, 0};
        readObject(fs, *r, -1, "", "root");
        prefabStack_.pop_back();
    } else {
        error(*doc, "", "root", "a prefab needs a root object");
    }
    // While this is false the prefab is still being read, which is how readObject recognises a
    // cycle: when A places B and B places A, A is found not ready and the message shows A -> B ->
    // A.
    def->ready = true;
    return def.get();
}

const PrefabDef* ContentReader::readPrefab(std::string_view name) {
    const std::string n(name);
    const PrefabDef* def = prefab(n);
    if (!def)
        errors_.push_back({"prefabs/" + n + ".json", "", "", "no such prefab file"});
    runChecks();
    // A sound root is not enough: an error in any prefab read on the way also makes the result
    // null.
    return errors_.empty() ? def : nullptr;
}

// ---- objects ---------------------------------------------------------------------------------------

std::int32_t ContentReader::readObject(FileState& fs, const json& j, std::int32_t parent,
                                       const std::string& parentPath, const std::string& selfKey) {
    // Adds one node, or a prefab's whole tree, and then the children by recursion. Returns the
    // index of the node, or -1 when j is no object. After other errors the object is still
    // planned, so that its components and children are read and checked too; the entries in
    // errors_ make the read as a whole fail.
    const JsonDocument& doc = fs.doc;
    if (!j.is_object()) {
        error(doc, parentPath, selfKey, "expected an object");
        return -1;
    }
    const json* nameValue = member(j, "name");
    const std::string* givenName = nonEmptyString(nameValue);
    if (nameValue && !givenName)
        error(doc, parentPath, joinKey(selfKey, "name"), "expected a non-empty string");

    // A placement: a copy of the prefab's tree.
    const json* prefabValue = member(j, "prefab");
    const std::string* prefabName = nonEmptyString(prefabValue);
    const PrefabDef* def = prefabName ? prefab(*prefabName) : nullptr;
    // A definition that is still being read or stayed empty has no complete tree to copy.
    const bool placeable = def && def->ready && !def->tree.nodes.empty();

    // The given name wins, then the name of the prefab's root, then the name of the prefab.
    // Failing all three, the key is used, such as objects[3]; a further error is added only when
    // the name is absent, since a malformed one was reported above.
    std::string name;
    if (givenName)
        name = *givenName;
    else if (placeable)
        name = def->tree.nodes.front().name;
    else if (prefabName)
        name = *prefabName;
    else {
        if (!nameValue)
            error(doc, parentPath, joinKey(selfKey, "name"), "an object needs a name");
        name = selfKey; // stands in for the name in messages
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    if (prefabValue) {
        checkKeys(doc, j,
                  {"prefab", "name", "id", "tag", "layer", "active", "dontDestroyOnLoad", "transform",
                   "override", "components", "children"},
                  path, "");
        // A prefab that is known but empty gets no error here, as the errors of its own file cover
        // it.
        if (!prefabName)
            error(doc, path, "prefab", "expected a prefab name");
        else if (!def)
            error(doc, path, "prefab", "no prefab '" + *prefabName + "' (prefabs/" + *prefabName + ".json)");
        else if (!def->ready)
            error(doc, path, "prefab", "prefab cycle: " + chain(prefabStack_, *prefabName, " -> "));
    } else {
        checkKeys(doc, j,
                  {"name", "id", "tag", "layer", "active", "dontDestroyOnLoad", "transform", "components",
                   "children"},
                  path, "");
    }

    std::int32_t node;
    // append returns the index the prefab's root received. An object whose prefab cannot be placed
    // becomes a plain node instead, which gives its id, components and children a place to be read
    // into.
    if (placeable) {
        node = fs.tree.append(def->tree, parent);
    } else {
        node = static_cast<std::int32_t>(fs.tree.nodes.size());
        fs.tree.nodes.emplace_back().parent = parent;
    }
    // A placement's name replaces that of the prefab's root, and the placing file becomes the
    // source, so later errors about this object name that file.
    fs.tree.nodes[node].name = name;
    fs.tree.nodes[node].source = &doc;

    // Ids and names go into the file's scope; a placed prefab's inner ids stay in its own.
    IdIndex& ids = *fs.tree.scopes[fs.scope].index;
    // The index holds positions relative to the scope's base: with base 10, node 12 is stored as
    // 2, and adding the base below gives the node back.
    const std::int32_t local = node - fs.tree.scopes[fs.scope].base;
    if (const json* idValue = member(j, "id")) {
        std::int32_t first = -1;
        if (const std::string* id = nonEmptyString(idValue)) {
            // When the id is taken, first receives its earlier holder, which lets the message name
            // both objects and the other file.
            if (!ids.addId(*id, local, first)) {
                const std::int32_t firstNode = first + fs.tree.scopes[fs.scope].base;
                error(doc, path, "id",
                      "duplicate id '" + *id + "', also used by '" + fs.tree.pathOf(firstNode) + "' in " +
                          fs.tree.nodes[firstNode].source->file);
            }
        } else {
            error(doc, path, "id", "expected a non-empty string");
        }
    }
    // Unlike ids, names may repeat without an error here.
    ids.addName(name, local);

    readAttributes(fs, j, node, path, "");
    if (const json* keep = member(j, "dontDestroyOnLoad")) {
        // false is accepted on any object; only true is refused below a parent.
        if (!keep->is_boolean())
            error(doc, path, "dontDestroyOnLoad", "expected a boolean");
        else if (keep->get<bool>() && parent >= 0)
            error(doc, path, "dontDestroyOnLoad", "only a root object can be kept across loads");
        else
            fs.tree.nodes[node].keepOnLoad = keep->get<bool>();
    }
    // Runs before the object's own components are added, so an override reaches only what the
    // prefab brought. One for a type the prefab lacks is an error even if "components" adds that
    // type.
    if (const json* overrides = member(j, "override"); overrides && placeable)
        readOverrides(fs, *overrides, node, *def, path);
    // On a placement these are added behind the components copied from the prefab.
    if (const json* components = member(j, "components")) {
        if (!components->is_array())
            error(doc, path, "components", "expected an array of components");
        else
            for (std::size_t i = 0; i < components->size(); ++i)
                readComponent(fs, (*components)[i], node, path, indexed("components", i));
    }
    // Reading children may grow the node list and move its elements, so the parent is passed on as
    // an index.
    if (const json* children = member(j, "children")) {
        if (!children->is_array())
            error(doc, path, "children", "expected an array of objects");
        else
            for (std::size_t i = 0; i < children->size(); ++i)
                readObject(fs, (*children)[i], node, path, indexed("children", i));
    }
    return node;
}

void ContentReader::readAttributes(FileState& fs, const json& j, std::int32_t node, const std::string& path,
                                   const std::string& prefix) {
    const JsonDocument& doc = fs.doc;
    // The reference stays valid because nothing called below adds nodes. Keys that are not given
    // leave the node as it is, which lets readOverrides use this method on the children of a
    // placed prefab.
    PlannedObject& n = fs.tree.nodes[node];
    if (const json* tag = member(j, "tag")) {
        if (const std::string* t = nonEmptyString(tag))
            n.tag = *t;
        else
            error(doc, path, joinKey(prefix, "tag"), "expected a non-empty string");
    }
    if (const json* layer = member(j, "layer")) {
        // An integer is taken as the layer itself, a string is looked up among the known names.
        // 1.5 and 40 both fail the first test and are no strings, so each gets the message asking
        // for an integer from 0 to 31.
        if (layer->is_number_integer() && layer->get<long long>() >= 0 &&
            layer->get<long long>() <= kMaxLayer)
            n.layer = layer->get<int>();
        else if (!layer->is_string())
            error(doc, path, joinKey(prefix, "layer"),
                  std::string(layer->is_number() ? "expected an integer"
                                                 : "expected a layer name or an integer") +
                      " from 0 to " + std::to_string(kMaxLayer));
        else if (auto it = layerNames_.find(layer->get<std::string>()); it != layerNames_.end())
            n.layer = it->second;
        else
            error(doc, path, joinKey(prefix, "layer"),
                  "unknown layer '" + layer->get<std::string>() +
                      "' (the scene's physics.layers names them)" +
                      suggestion(layer->get<std::string>(), layerNameList()));
    }
    if (const json* active = member(j, "active")) {
        if (active->is_boolean())
            n.active = active->get<bool>();
        else
            error(doc, path, joinKey(prefix, "active"), "expected a boolean");
    }
    if (const json* transform = member(j, "transform"))
        readTransform(fs, *transform, node, path, joinKey(prefix, "transform"));
}

void ContentReader::readTransform(FileState& fs, const json& j, std::int32_t node, const std::string& path,
                                  const std::string& key) {
    const JsonDocument& doc = fs.doc;
    if (!j.is_object()) {
        error(doc, path, key, "expected an object");
        return;
    }
    checkKeys(doc, j, {"position", "rotation", "scale"}, path, key);
    PlannedObject& n = fs.tree.nodes[node];
    std::string message;
    float f[4];
    // Each part is read on its own: a bad position does not stop scale or rotation from being
    // checked, and an absent part keeps the value the node has.
    if (const json* p = member(j, "position")) {
        if (detail::readFloats(*p, f, 3, message))
            n.position = {f[0], f[1], f[2]};
        else
            error(doc, path, key + ".position", message);
    }
    if (const json* s = member(j, "scale")) {
        if (detail::readFloats(*s, f, 3, message))
            n.scale = {f[0], f[1], f[2]};
        else
            error(doc, path, key + ".scale", message);
    }
    if (const json* r = member(j, "rotation")) {
        const std::string rkey = key + ".rotation";
        if (r->is_array()) {
            if (detail::readFloats(*r, f, 3, message))
                n.rotation = quatFromEuler({f[0], f[1], f[2]});
            else
                error(doc, path, rkey, "expected euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}");
        } else if (r->is_object()) {
            checkKeys(doc, *r, {"quat"}, path, rkey);
            const json* q = member(*r, "quat");
            // The file gives x, y, z, w while glm::quat takes w first, hence f[3] in front. The
            // length is tested before normalizing because a zero quaternion describes no rotation;
            // [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1].
            if (!q || !detail::readFloats(*q, f, 4, message))
                error(doc, path, rkey + ".quat", "expected [x, y, z, w]");
            else if (glm::quat rotation(f[3], f[0], f[1], f[2]); glm::length(rotation) < 1e-6f)
                error(doc, path, rkey + ".quat", "a rotation cannot be zero");
            else
                n.rotation = glm::normalize(rotation);
        } else {
            error(doc, path, rkey, "expected euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}");
        }
    }
}

void ContentReader::readComponent(FileState& fs, const json& j, std::int32_t node, const std::string& path,
                                  const std::string& key) {
    const JsonDocument& doc = fs.doc;
    if (!j.is_object()) {
        error(doc, path, key, "expected a component object");
        return;
    }
    const json* typeValue = member(j, "type");
    const std::string* typeName = nonEmptyString(typeValue);
    if (!typeName) {
        error(doc, path, key + ".type",
              typeValue ? "expected a component type name" : "a component needs a type");
        return;
    }
    const TypeInfo* type = Registry::instance().find(*typeName);
    // Without a known type no field can be checked, so the rest of the component is passed over.
    if (!type) {
        error(doc, path, key + ".type",
              "unknown component type '" + *typeName + "'" +
                  suggestion(*typeName, Registry::instance().typeNames()));
        return;
    }
    PlannedObject& n = fs.tree.nodes[node];
    // A component is enabled unless its values say otherwise. The node is passed on twice because
    // here the object that owns the component is also the one messages name.
    n.components.push_back({type, true, {}});
    readValues(fs, j, node, n.components.size() - 1, node, path, key, true);
}

// Fills a planned component from a JSON object, for a new component as well as for an override. j
// must be an object, and reportNode is the object that errors from the later checks will name.
void ContentReader::readValues(FileState& fs, const json& j, std::int32_t node, std::size_t component,
                               std::int32_t reportNode, const std::string& path, const std::string& prefix,
                               bool typeKeyReserved) {
    const JsonDocument& doc = fs.doc;
    reportRepeated(doc, j, path, prefix);
    for (const auto& [key, value] : j.get_ref<const json::object_t&>()) {
        PlannedComponent& c = fs.tree.nodes[node].components[component];
        const std::string fullKey = prefix + "." + key;
        // A component entry has named its type with this key already. In an override the key is
        // not reserved and is looked up like any field name.
        if (typeKeyReserved && key == "type")
            continue;
        // This switch belongs to the component itself, so it is taken before the field lookup.
        if (key == "enabled") {
            if (value.is_boolean())
                c.enabled = value.get<bool>();
            else
                error(doc, path, fullKey, "expected a boolean");
            continue;
        }
        // The lookup uses the component's actual type, so an override written under the name of a
        // base type can still set fields of the derived one.
        const FieldInfo* field = c.type->field(key);
        if (!field) {
            std::vector<std::string_view> names;
            for (const FieldInfo& f : c.type->fields)
                names.push_back(f.name);
            error(doc, path, fullKey,
                  "unknown field '" + key + "' of " + c.type->name + suggestion(key, names));
            continue;
        }
        // Points at the value inside the document instead of copying it. The scope is that of the
        // file being read, so an id in an override is looked up among the ids of the placing file
        // and not those of the prefab.
        const PlannedValue planned{field, &value, fs.scope};
        auto same = std::find_if(c.values.begin(), c.values.end(),
                                 [&](const PlannedValue& v) { return v.field == field; });
        if (same != c.values.end())
            *same = planned; // an override replaces the prefab's value (and the scope it is read in)
        else
            c.values.push_back(planned);
        // Queued rather than checked now, because the object a reference names may not have been
        // read yet. Values that a placement copies from its prefab are not queued again; they were
        // queued once against the prefab's own tree.
        checks_.push_back({&fs.tree, reportNode, node, fullKey, c.type, planned});
        reportRepeatedInside(doc, value, path, fullKey);
    }
}

void ContentReader::readOverrides(FileState& fs, const json& j, std::int32_t root, const PrefabDef& def,
                                  const std::string& path) {
    const JsonDocument& doc = fs.doc;
    if (!j.is_object()) {
        error(doc, path, "override", "expected an object");
        return;
    }
    reportRepeated(doc, j, path, "override");
    // The placement's nodes lie in one run from root: with root 5 and three nodes they are 5, 6
    // and 7, and end is 8.
    const auto end = root + static_cast<std::int32_t>(def.tree.nodes.size());
    // A child below `from` by a path of names, inside this placement only.
    const auto findChild = [&](const std::string& childPath) {
        // "Arm/Hand" first finds a node named Arm whose parent is the root, then Hand below that.
        // Each search starts behind the parent, since children come after it, and the first match
        // wins. A part without a match sets at to -1, which ends the loop and is returned.
        std::int32_t at = root;
        std::size_t start = 0;
        while (at >= 0 && start <= childPath.size()) {
            const std::size_t stop = std::min(childPath.find('/', start), childPath.size());
            const std::string_view part(childPath.data() + start, stop - start);
            std::int32_t found = -1;
            for (std::int32_t n = at + 1; n < end && found < 0; ++n)
                if (fs.tree.nodes[n].parent == at && fs.tree.nodes[n].name == part)
                    found = n;
            at = found;
            start = stop + 1;
        }
        return at;
    };
    for (const auto& [key, value] : j.get_ref<const json::object_t&>()) {
        const std::string okey = "override." + key;
        // A component type name overrides the root's component; anything else is a child path.
        if (const TypeInfo* type = Registry::instance().find(key)) {
            overrideComponent(fs, value, *type, root, root, path, okey);
            continue;
        }
        const std::int32_t child = findChild(key);
        if (child < 0) {
            error(doc, path, okey,
                  "prefab '" + def.name + "' has no child '" + key +
                      "', and no component type has that name");
            continue;
        }
        if (!value.is_object()) {
            error(doc, path, okey, "expected an object");
            continue;
        }
        reportRepeated(doc, value, path, okey);
        // Takes tag, layer, active and transform from the value; the loop below skips those four
        // and treats every other key as a component type.
        readAttributes(fs, value, child, path, okey);
        for (const auto& [childKey, childValue] : value.get_ref<const json::object_t&>()) {
            if (childKey == "tag" || childKey == "layer" || childKey == "active" || childKey == "transform")
                continue;
            if (const TypeInfo* type = Registry::instance().find(childKey)) {
                // The root is passed as the object to report: its source is the placing file,
                // where the value stands, while the child's source is the prefab's file.
                overrideComponent(fs, childValue, *type, child, root, path, okey + "." + childKey);
                continue;
            }
            std::vector<std::string> names{"active", "tag", "layer", "transform"};
            // Only the types this child has are offered, as an override of another type would fail
            // too.
            for (const auto& c : fs.tree.nodes[child].components)
                names.push_back(c.type->name);
            error(doc, path, okey + "." + childKey,
                  "unknown key '" + childKey +
                      "': expected active, tag, layer, transform or a component type" +
                      suggestion(childKey, names));
        }
    }
}

void ContentReader::overrideComponent(FileState& fs, const json& j, const TypeInfo& type, std::int32_t node,
                                      std::int32_t reportNode, const std::string& path,
                                      const std::string& key) {
    if (!j.is_object()) {
        error(fs.doc, path, key, "expected an object of field values");
        return;
    }
    // isA lets the name of a base type match a derived component. With several matches the first
    // in component order is changed.
    const auto& components = fs.tree.nodes[node].components;
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const PlannedComponent& c) { return c.type->isA(type); });
    if (it == components.end()) {
        error(fs.doc, path, key, "'" + fs.tree.nodes[node].name + "' has no " + type.name + " component");
        return;
    }
    readValues(fs, j, node, static_cast<std::size_t>(it - components.begin()), reportNode, path, key, false);
}

// ---- field values ------------------------------------------------------------------------------------

void ContentReader::checkRequired(const ObjectTree& tree) {
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const PlannedObject& n = tree.nodes[i];
        for (const PlannedComponent& c : n.components)
            for (const FieldInfo& f : c.type->fields) {
                if (!f.required)
                    continue;
                // A JSON null counts as not set. An override of null therefore takes away the
                // value the prefab gave, and the reference is reported as missing.
                const bool set = std::any_of(c.values.begin(), c.values.end(), [&](const PlannedValue& v) {
                    return v.field->name == f.name && !v.value->is_null();
                });
                if (!set)
                    errors_.push_back({n.source->file, tree.pathOf(static_cast<std::int32_t>(i)),
                                       c.type->name + "." + f.name, "required reference is not set"});
            }
    }
}

void ContentReader::runChecks() {
    CheckingResolver resolver(*this);
    // Checks may read more prefabs, which add checks of their own.
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        // A copy, and an index instead of an iterator, because a check that reads a prefab appends
        // to checks_ and may move its elements. The size is read again each round, so the added
        // checks run as well.
        const PendingCheck check = checks_[i];
        resolver.tree = check.tree;
        resolver.scope = check.value.scope;
        std::string message;
        const ContentCheck* named = findContentCheck(*check.type, check.value.field->name);
        // Called only when a registered check runs. It lists the components of the owner, the
        // object the field is really on, even when the message names another one.
        const auto context = [&] {
            ContentCheckContext at{contentDir_, {}};
            for (const PlannedComponent& c : check.tree->nodes[check.owner].components)
                at.objectComponents.push_back(c.type);
            return at;
        };
        // The field's own check comes first, so a registered check sees only values that passed
        // it. A failure is recorded and the remaining checks still run.
        if (!check.value.field->check(*check.value.value, resolver, message) ||
            (named && !(*named)(context(), *check.value.value, message))) {
            const PlannedObject& n = check.tree->nodes[check.node];
            errors_.push_back({n.source->file, check.tree->pathOf(check.node), check.key, message});
        }
    }
    // The entries point into trees and documents of this read, so none may be left for a later
    // one.
    checks_.clear();
}

} // namespace platform
