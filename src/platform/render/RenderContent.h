#pragma once
// What the mesh and material libraries share: reading content/<folder>/<name>.json, typed reads that
// report a problem naming the file, the place and the key, and a cache that keeps every answer
// (good or bad) so a file is read once per process.

#include <filesystem>
#include <glm/glm.hpp>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform::rendercontent {

// A plain file stem: not empty, no folder separators, no "..".
bool validName(std::string_view name);

// Collects the problems of one file as whole lines: "meshes/Tank.json: parts[3]: key 'radius': ...".
class Problems {
public:
    Problems(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}
    // where: "" for the top level, "parts[3]" inside a part; key may be empty.
    void fail(std::string_view where, std::string_view key, std::string_view message);
    std::size_t count() const { return count_; }

private:
    std::string file_;                 // "meshes/Tank.json"
    std::vector<std::string>& errors_; // the caller's list
    std::size_t count_ = 0;            // problems added here
};

// Typed reads of one JSON object. Each returns true when the key is there and right (out is set),
// false when it is absent (nothing reported) or wrong (a problem reported).
class ObjectReader {
public:
    ObjectReader(const nlohmann::json& object, std::string where, Problems& problems)
        : object_(object), where_(std::move(where)), problems_(problems) {}

    bool has(const char* key) const { return object_.contains(key); }
    bool number(const char* key, float& out);
    bool integer(const char* key, int& out);
    bool boolean(const char* key, bool& out);
    bool string(const char* key, std::string& out);
    bool vec3(const char* key, glm::vec3& out);
    // rgb 0..1 (alpha 1), or rgba when alphaAllowed.
    bool color(const char* key, glm::vec4& out, bool alphaAllowed = true);
    void fail(std::string_view key, std::string_view message) { problems_.fail(where_, key, message); }
    void missing(const char* key) { fail(key, "missing"); }
    // Reports every key that is not in allowed as unknown.
    void onlyKeys(std::initializer_list<std::string_view> allowed);

private:
    const nlohmann::json& object_; // must be a JSON object
    std::string where_;            // place prefix of the messages
    Problems& problems_;
};

// Every entry read from one folder of one content directory, by name; failures are kept too.
template <class T> struct CacheEntry {
    std::shared_ptr<const T> value;  // nullptr for a file that failed
    std::vector<std::string> errors; // why it failed, repeated to each caller
    bool logged = false;             // the errors went to the log already
};
template <class T> using Cache = std::map<std::string, CacheEntry<T>, std::less<>>;

// Reads contentDir/<folder>/<name>.json; false (with a problem naming the file) when the name is not
// a plain name, or the file is missing or not JSON.
bool readFile(const std::filesystem::path& contentDir, std::string_view folder, std::string_view name,
              nlohmann::json& out, std::vector<std::string>& errors);

// The cache entry of name, read and parsed on first use.
template <class T, class Parse>
CacheEntry<T>& lookup(Cache<T>& cache, const std::filesystem::path& contentDir, std::string_view folder,
                      std::string_view name, Parse parse) {
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    CacheEntry<T> entry;
    nlohmann::json doc;
    if (readFile(contentDir, folder, name, doc, entry.errors))
        entry.value = parse(doc, std::string(name), entry.errors);
    return cache.emplace(std::string(name), std::move(entry)).first->second;
}

// The entry's value, its errors added to the caller's list.
template <class T>
std::shared_ptr<const T> valueOf(const CacheEntry<T>& entry, std::vector<std::string>& errors) {
    errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
    return entry.value;
}

// The entry's value; a failed entry's errors go to the log, once per process.
void logOnce(bool& logged, const std::vector<std::string>& errors);
template <class T> std::shared_ptr<const T> valueLoggingOnce(CacheEntry<T>& entry) {
    if (!entry.value)
        logOnce(entry.logged, entry.errors);
    return entry.value;
}

// The one library of a kind for a content folder, made at first use and kept for the process.
template <class Library> Library& libraryFor(const std::filesystem::path& contentDir) {
    static std::map<std::string, std::unique_ptr<Library>> libraries;
    auto& slot = libraries[(contentDir.lexically_normal() / "").string()];
    if (!slot)
        slot = std::make_unique<Library>(contentDir);
    return *slot;
}

} // namespace platform::rendercontent
