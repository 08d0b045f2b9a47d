#pragma once
// Tells the player, in the menu and in the battle, that progress cannot be saved and why. It watches
// the settings store every frame: when a save has failed and the player has not been told of that
// failure yet (in this scene or an earlier one), it opens its panel, drawn above every other screen,
// once; a save that goes through ends the failure, and a later one opens the panel again. The fixed
// labels (header, button) go through the scenes' label tables; the reason is written here.

#include "frontend/GameLanguage.h"
#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

#include <string>

namespace frontend {

class SaveFailurePanel : public platform::Component {
public:
    static constexpr const char* typeName = "SaveFailurePanel";
    static void reflect(platform::TypeBuilder<SaveFailurePanel>& t) {
        t.field("panel", &SaveFailurePanel::panel)
            .field("reasonText", &SaveFailurePanel::reasonText)
            .field("detailText", &SaveFailurePanel::detailText)
            .op("closeSaveFailurePanel", &SaveFailurePanel::closeSaveFailurePanel);
    }

    platform::Ref<platform::SceneObject> panel;    // the panel opened on a failure
    platform::Ref<platform::Text> reasonText;      // what went wrong and what it means, for the player
    platform::Ref<platform::Text> detailText;      // the file and the system's own words, for a report
    GameLanguage gameLanguage = GameLanguage::RUS; // set when it starts

    // The player's text for a failure, in the language.
    static std::string reasonFor(platform::SettingsStore::SaveProblem problem, GameLanguage language);

    void start() override;
    void update() override;
    void closeSaveFailurePanel();
};

} // namespace frontend
