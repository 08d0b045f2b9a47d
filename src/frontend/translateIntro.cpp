/*
 * Puts the main menu into English when the component starts. The label table is built once, on
 * first request, from fixed entries plus five generated ones per mission, and start hands it to
 * writeLabels when the device language gives ENG. The rank label takes a separate path: its text
 * comes from the settings store, so it is left out of the table. With another language nothing is
 * written and the scene's own texts stay.
 */
#include "frontend/translateIntro.h"

#include "platform/Engine.h"
#include "platform/store/SettingsStore.h"
#include "progression/StoredState.h"

#include <array>
#include <fmt/format.h>
#include <string_view>

namespace frontend {

namespace {

// The bonus each mission's reward is earned for, as the rewards panel shows it.
constexpr std::array<std::string_view, 10> kBonusConditions{
    "Complete the mission in 4 turns",
    "Complete the mission in less than 3 minutes",
    "Destroy 2 tanks with one airplane",
    "Use no more than 200 bullets in the entire mission",
    "Destroy all enemies with one plane",
    "Destroy all enemy planes first, then tanks",
    "Complete the mission in less than 3 minutes",
    "Complete the mission with one plane",
    "Keep both of your planes alive",
    "Complete the level and stay alive",
};

std::vector<LabelEntry> buildTable() {
    std::vector<LabelEntry> t{
        {"panelFirstPlay_header1", "WING"},
        {"panelAlreadyPlay_header1", "WING"},
        {"panelFirstPlay_header2", "STORM"},
        {"panelAlreadyPlay_header2", "STORM"},
        {"panelFirstPlay_button_play_text", "New Game"},
        {"panelAlreadyPlay_button_newGame_text", "New Game"},
        {"panelAlreadyPlay_button_continue_text", "Continue"},
        {"panelAlreadyPlay_button_rewards_text", "Rewards"},
        {"panelAlreadyPlay_button_chooseMission_text", "Choose Mission"},
        {"panelPromtNewGame_header1", "Start the game again?"},
        {"panelPromtNewGame_mainText1",
         "Attention! All your points, finances, rewards and achievements will be erased"},
        {"panelPromtNewGame_button_yes", "OK"},
        {"panelPromtNewGame_button_no", "Cancel"},
        {"panelSettings_button_cancel", "Cancel"},
        {"panelChooseMission_button_cancel", "Cancel"},
        {"panelSettings_header1", "Settings"},
        {"panelSettings_text1", "Music volume"},
        {"panelSettings_text2", "Sound volume"},
        {"panelSettings_button_save", "Save"},
        {"panelAchievements_button_achieve", "Achievements"},
        {"panelAchievements_text1", "Your rank:"},
        {"panelAchievements_text2", "Show:"},
        {"panelRewards_header1", "Your Rewards:"},
        {"panelChooseMission_header1", "Choose mission to play:"},
        // Controls the table of the menu's texts had no line for.
        {"buttonSettings_text", "Settings"},
        {"buttonExit_text", "Exit"},
        {"panelRewards_button_back", "Back"},
        {"panelSaveFailed_header", "Progress cannot be saved"},
        {"panelSaveFailed_Close", "Close"},
    };
    // Counts from 1 because the label names do, while kBonusConditions counts from 0: mission 3
    // fills panelRewards_P3_text3 from entry 2, the one about two tanks. kMissionCount must not
    // exceed the ten conditions, since the index is not checked.
    for (int n = 1; n <= progression::kMissionCount; ++n) {
        const std::string mission = fmt::format("Mission #{}", n);
        t.push_back({fmt::format("panelRewards_P{}_text1", n), "Hasn't earned yet"});
        t.push_back({fmt::format("panelRewards_P{}_text2", n), mission});
        t.push_back({fmt::format("panelRewards_P{}_text3", n), std::string(kBonusConditions[n - 1])});
        t.push_back({fmt::format("panelChooseMission_P{}_text1", n), mission});
        t.push_back({fmt::format("panelChooseMission_P{}_button1", n), "Go"});
    }
    return t;
}

} // namespace

const std::vector<LabelEntry>& translateIntro::englishTexts() {
    // A function-local static is built on the first call and kept until the program ends, so the
    // returned reference stays valid and later calls format nothing.
    static const std::vector<LabelEntry> table = buildTable();
    return table;
}

// The rank is written after the table, and only if the engine has a store; without one this method
// leaves that label alone.
void translateIntro::start() {
    // The language is stored before the early return, so gameLanguage is set even when no label is
    // written.
    gameLanguage = deviceLanguage(engine());
    if (gameLanguage != GameLanguage::ENG)
        return;
    writeLabels(scene(), englishTexts(), typeName);
    // The title is shown in the language it was stored in, whatever the device says now.
    if (platform::SettingsStore* store = engine().store())
        writeLabel(scene(), "panelAchievements_Rank", store->getString(progression::kPlayerRank), typeName);
}

} // namespace frontend
