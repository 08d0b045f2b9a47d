#pragma once
// Writing JSON the way a person reads it: short arrays and objects stay on one line.

#include <nlohmann/json.hpp>

#include <string>

namespace mapgen {

using Json = nlohmann::ordered_json;

// Pretty text of `j`: a value whose one-line form fits in `width` characters stays on one line.
std::string pretty(const Json& j, int width = 110);
// `j` on one line, spaced like `pretty`.
std::string oneLine(const Json& j);
// Writes `j` to `path` (creating folders); false on an I/O failure.
bool writeJson(const std::string& path, const Json& j);

} // namespace mapgen
