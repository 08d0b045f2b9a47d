#include "frontend/LabelTexts.h"

#include "platform/Scene.h"
#include "platform/ui/Text.h"

#include <spdlog/spdlog.h>

namespace frontend {

void writeLabels(platform::Scene& scene, std::span<const LabelEntry> table, std::string_view owner) {
    for (const LabelEntry& entry : table) {
        platform::Ref<platform::SceneObject> object = scene.findIncludingInactive(entry.label);
        platform::Text* label = object ? object->getComponent<platform::Text>() : nullptr;
        if (!label) {
            spdlog::warn("{}: no label '{}' in the scene", owner, entry.label);
            continue;
        }
        label->text = entry.text;
    }
}

} // namespace frontend
