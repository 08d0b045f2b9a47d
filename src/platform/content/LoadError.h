#pragma once
// One problem found in a content file.

#include <string>

namespace platform {

struct LoadError {
    std::string file;    // path relative to the content folder
    std::string object;  // object path in the file ("Canvas/panelGift"), empty for file-level problems
    std::string key;     // key path ("components[1].mass"), empty when the object itself is wrong
    std::string message; // what is wrong, for a person fixing the file
    // "scenes/Level1.json: object 'Canvas/panelGift': key 'components[1].mass': expected a number",
    // always one line: control characters are escaped and very long parts cut.
    std::string text() const;
};

} // namespace platform
