/*
 * Turns a JSON value into text that keeps whatever fits on one line and breaks up the rest, and
 * saves it to a file. The one-line form is built by recursion; write measures it at every level
 * and, where it is too long, opens the container and calls itself for each child two columns
 * deeper.
 */
#include "Emit.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace mapgen {
namespace {

// One line, with a space after each comma and colon; whole numbers without a fraction.
std::string flatText(const Json& j) {
    if (j.is_number_float()) {
        const double v = j.get<double>();
        // So 3.0 becomes "3" and 2.5 goes to dump; the limit keeps the cast within range.
        if (v == std::round(v) && std::abs(v) < 1e9)
            return std::to_string(static_cast<long long>(v));
        return j.dump();
    }
    if (!j.is_structured())
        return j.dump();
    std::string out = j.is_object() ? "{" : "[";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        out += first ? "" : ", ";
        first = false;
        if (j.is_object())
            out += Json(it.key()).dump() + ": ";
        out += flatText(*it);
    }
    return out + (j.is_object() ? "}" : "]");
}

void write(const Json& j, int indent, int width, std::string& out) {
    const std::string flat = flatText(j);
    // Plain values and empty containers cannot be broken, so they go out whole at any length.
    if (!j.is_structured() || j.empty() || static_cast<int>(flat.size()) + indent <= width) {
        out += flat;
        return;
    }
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    out += j.is_object() ? "{\n" : "[\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first)
            out += ",\n";
        first = false;
        out += pad;
        if (j.is_object())
            out += Json(it.key()).dump() + ": ";
        write(*it, indent + 2, width, out);
    }
    out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + (j.is_object() ? "}" : "]");
}

} // namespace

std::string oneLine(const Json& j) {
    return flatText(j);
}

std::string pretty(const Json& j, int width) {
    std::string out;
    write(j, 0, width, out);
    return out;
}

bool writeJson(const std::string& path, const Json& j) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path);
    f << pretty(j) << "\n";
    // A stream that failed to open stays failed through the writes, so one test covers both.
    if (!f) {
        std::cerr << "MAPGEN: cannot write " << path << "\n";
        return false;
    }
    return true;
}

} // namespace mapgen
