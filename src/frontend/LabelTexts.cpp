/*
 * Writes texts into a scene's labels, found by object name even while inactive. A missing object
 * or one without a Text component is logged with the owner's name and skipped, so the rest of a
 * table is still written.
 */
#include "frontend/LabelTexts.h"

#include "platform/Scene.h"
#include "platform/ui/Text.h"

#include <spdlog/spdlog.h>

namespace frontend {

void writeLabel(const platform::Scene& scene, std::string_view label, std::string_view text,
                std::string_view owner) {
    const platform::Ref<platform::SceneObject> object = scene.findIncludingInactive(label);
    platform::Text* t = object ? object->getComponent<platform::Text>() : nullptr;
    if (!t) {
        spdlog::warn("CONTENT: {}: no label '{}' in the scene", owner, label);
        return;
    }
    t->text = std::string(text);
}

void writeLabels(const platform::Scene& scene, std::span<const LabelEntry> table, std::string_view owner) {
    for (const LabelEntry& entry : table)
        writeLabel(scene, entry.label, entry.text, owner);
}

} // namespace frontend
