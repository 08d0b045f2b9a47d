/*
 * Turns JSON content into checked values and gathers whatever is wrong as lines of text. readFile
 * fetches a document, ObjectReader then picks typed values out of one object, and its complaints
 * pass through Problems into the caller's error list. A read that fails leaves its output as it
 * was, so a default set beforehand survives. logOnce sends such a list to the log a single time
 * per flag.
 */
#include "platform/render/RenderContent.h"

#include "platform/content/JsonDocument.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace platform::rendercontent {

using nlohmann::json;

// The name becomes part of a path, so a separator or ".." could lead out of the folder. ".." is
// refused anywhere, so "a..b" fails too.
bool validName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

void Problems::fail(std::string_view where, std::string_view key, std::string_view message) {
    std::string line = file_;
    if (!where.empty())
        line += fmt::format(": {}", where);
    if (!key.empty())
        line += fmt::format(": key '{}'", key);
    errors_.push_back(line + ": " + std::string(message));
    // Counted apart from errors_, which is the caller's list and may already hold other lines.
    ++count_;
}

namespace {
// The type test must come first: get<double> throws on a value that is not a number.
bool finiteNumber(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}
} // namespace

bool ObjectReader::number(const char* key, float& out) {
    if (!has(key))
        return false;
    const json& v = object_.at(key);
    if (!finiteNumber(v))
        return fail(key, "expected a number"), false;
    out = v.get<float>();
    return true;
}

bool ObjectReader::integer(const char* key, int& out) {
    if (!has(key))
        return false;
    const json& v = object_.at(key);
    // Whole-valued floats pass: 3.0 gives 3, while 3.5 is refused. The 1e9 limit keeps the cast
    // below within a 32-bit int.
    if (!finiteNumber(v) || v.get<double>() != std::floor(v.get<double>()) || std::abs(v.get<double>()) > 1e9)
        return fail(key, "expected an integer"), false;
    out = static_cast<int>(v.get<double>());
    return true;
}

bool ObjectReader::boolean(const char* key, bool& out) {
    if (!has(key))
        return false;
    const json& v = object_.at(key);
    if (!v.is_boolean())
        return fail(key, "expected a boolean"), false;
    out = v.get<bool>();
    return true;
}

bool ObjectReader::string(const char* key, std::string& out) {
    if (!has(key))
        return false;
    const json& v = object_.at(key);
    if (!v.is_string())
        return fail(key, "expected a string"), false;
    out = v.get<std::string>();
    return true;
}

bool ObjectReader::vec3(const char* key, glm::vec3& out) {
    if (!has(key))
        return false;
    const json& v = object_.at(key);
    if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), finiteNumber))
        return fail(key, "expected an array of 3 numbers"), false;
    out = glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return true;
}

bool ObjectReader::color(const char* key, glm::vec4& out, bool alphaAllowed) {
    if (!has(key))
        return false;
    const json& v = object_.at(key);
    const bool sized = v.is_array() && (v.size() == 3 || (alphaAllowed && v.size() == 4));
    if (!sized || !std::all_of(v.begin(), v.end(), finiteNumber))
        return fail(key, alphaAllowed ? "expected rgb or rgba: an array of 3 or 4 numbers"
                                      : "expected rgb: an array of 3 numbers"),
               false;
    // Filled as a local so that a bad component found halfway leaves out unchanged. Three numbers
    // keep alpha at 1: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    glm::vec4 c(1.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        c[static_cast<int>(i)] = v[i].get<float>();
        if (c[static_cast<int>(i)] < 0.0f || c[static_cast<int>(i)] > 1.0f)
            return fail(key, "colour components must be 0 to 1"), false;
    }
    out = c;
    return true;
}

// Catches misspelt optional keys, which the typed reads would silently take as absent.
void ObjectReader::onlyKeys(std::initializer_list<std::string_view> allowed) {
    for (const auto& item : object_.items())
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
            fail(item.key(), "unknown key");
}

bool readFile(const std::filesystem::path& contentDir, std::string_view folder, std::string_view name,
              json& out, std::vector<std::string>& errors) {
    // Built before the name is checked because the refusal message quotes it.
    const std::string file = fmt::format("{}/{}.json", folder, name);
    if (!validName(name)) {
        errors.push_back(fmt::format("{}: not a plain name (no folders, no \"..\")", file));
        return false;
    }
    // The scenes' own reader: it says where a file is broken and throws for nothing (a number too
    // big for a double included).
    std::vector<LoadError> problems;
    bool missing = false;
    const std::shared_ptr<JsonDocument> doc = readJsonFile(contentDir, file, problems, missing);
    if (!doc) {
        // A null document with no problem listed also counts as missing; otherwise only the first
        // problem is passed on.
        errors.push_back(missing || problems.empty() ? fmt::format("{}: no such file", file)
                                                     : problems.front().text());
        return false;
    }
    // Moves the tree out instead of copying it, so doc's root must not be read afterwards.
    out = std::move(doc->root);
    return true;
}

// The caller owns the flag, which is set even when errors is empty.
void logOnce(bool& logged, const std::vector<std::string>& errors) {
    if (logged)
        return;
    logged = true;
    for (const std::string& e : errors)
        spdlog::error("CONTENT: {}", e);
}

} // namespace platform::rendercontent
