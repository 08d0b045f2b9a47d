#pragma once
// A content file read into JSON. The standard parser keeps the last of two equal keys without a
// word; ours remembers every key given twice so that the checks can name it.

#include "platform/content/LoadError.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

struct JsonDocument {
    std::string file;    // path relative to the content folder, for messages
    nlohmann::json root; // the parsed file
    // Keys given more than once, per JSON object (the object's storage does not move once parsed).
    std::unordered_map<const nlohmann::json::object_t*, std::vector<std::string>> repeatedKeys;

    // The keys of this JSON object that the file gives twice (empty for most).
    const std::vector<std::string>& repeatedKeysOf(const nlohmann::json& object) const;
};

// Parses text; on malformed JSON returns false and a message with the line and column.
bool parseJson(std::string_view text, JsonDocument& out, std::string& error);

// Line and column (both from 1) of a byte offset into text.
void lineAndColumn(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column);

// Reads contentDir/relativePath. nullptr on failure: with missing set (and no error, the caller
// knows who asked for the file) when there is no such file, else with one error.
std::shared_ptr<JsonDocument> readJsonFile(const std::filesystem::path& contentDir,
                                           const std::string& relativePath, std::vector<LoadError>& errors,
                                           bool& missing);

} // namespace platform
