#pragma once
// Writing a table of texts into a scene's labels by the labels' object names. Labels are found
// also while their panel is hidden, so a table can be applied before any panel opens.

#include <span>
#include <string>
#include <string_view>

namespace platform {
class Scene;
}

namespace frontend {

struct LabelEntry {
    std::string label; // object name of the label (its Text component receives the text)
    std::string text;  // UTF-8
};

// Writes the text into the label of that object name; a label that is missing or has no Text is
// logged with `owner` and skipped.
void writeLabel(const platform::Scene& scene, std::string_view label, std::string_view text,
                std::string_view owner);
// writeLabel for every entry.
void writeLabels(const platform::Scene& scene, std::span<const LabelEntry> table, std::string_view owner);

} // namespace frontend
