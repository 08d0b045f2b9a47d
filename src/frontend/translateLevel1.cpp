/*
 * Gives the battle scene's fixed labels their English texts at start. A compile-time table pairs
 * each label's object name with its text; start works out the language from the device, stops
 * there for RUS, and otherwise passes the pairs one by one to writeLabel. englishTexts exposes the
 * same table, so its reader sees exactly the pairs that start writes. The names are the link to
 * the scene and must match it letter for letter, including spellings such as panelCommmonBombsBuy
 * and the capital P of PanelShowRewardedMoney; changing one here alone would cut the label off
 * from its text.
 */
#include "frontend/translateLevel1.h"

#include "frontend/LabelTexts.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"
#include "progression/StoredState.h"

#include <spdlog/spdlog.h>

namespace frontend {

namespace {

// clang-format off
constexpr LabelText kEnglish[] = {
    {"panelInfo_text1", "Your turn"},
    {"panelInfo_text2", "Select your airplane by clicking on it"},

    {"panelMission1Completed_text1", "Mission Complete"},
    {"panelMission2Completed_text1", "Mission Complete"},
    {"panelMission3Completed_text1", "Mission Complete"},
    {"panelMission4Completed_text1", "Mission Complete"},
    {"panelMission5Completed_text1", "Mission Complete"},
    {"panelMission6Completed_text1", "Mission Complete"},
    {"panelMission7Completed_text1", "Mission Complete"},
    {"panelMission8Completed_text1", "Mission Complete"},
    {"panelMission9Completed_text1", "Mission Complete"},
    {"panelMission10Completed_text1", "Mission Complete"},
    {"panelMission1Completed_text2", "Reward for completing Mission #1 in 4 turns"},
    {"panelMission2Completed_text2", "Mission completed in less than 3 minutes"},
    {"panelMission3Completed_text2", "Reward for destroying two tanks with one aircraft"},
    {"panelMission4Completed_text2", "Less than 200 bullets spent"},
    {"panelMission5Completed_text2", "All enemies were destroyed by one plane"},
    {"panelMission6Completed_text2", "First all planes were destroyed, then all tanks"},
    {"panelMission7Completed_text2", "Mission completed in less than 3 minutes"},
    {"panelMission8Completed_text2", "Missions completed by one aircraft"},
    {"panelMission9Completed_text2", "You kept both of your planes alive."},
    {"panelMission10Completed_text2", "You completed the level and survived"},

    {"panelMissionFailed_text1", "Mission failed"},
    {"panelMissionFailed_buttonReplay_text1", "Replay"},
    {"panelMissionFailed_buttonMenu_text1", "Menu"},

    {"panelMission1Info_text1", "Mission #1"},
    {"panelMission2Info_text1", "Mission #2"},
    {"panelMission3Info_text1", "Mission #3"},
    {"panelMission4Info_text1", "Mission #4"},
    {"panelMission5Info_text1", "Mission #5"},
    {"panelMission5Info2_text1", "Mission #5"},
    {"panelMission6Info_text1", "Mission #6"},
    {"panelMission7Info_text1", "Mission #7"},
    {"panelMission8Info_text1", "Mission #8"},
    {"panelMission9Info_text1", "Mission #9"},
    {"panelMission10Info_text1", "Mission #10"},
    {"panelMission1Info_text3", "OK"},
    {"panelMission2Info_text3", "OK"},
    {"panelMission3Info_text3", "OK"},
    {"panelMission4Info_text3", "OK"},
    {"panelMission5Info_text3", "Next"},
    {"panelMission5Info2_text3", "OK"},
    {"panelMission6Info_text3", "OK"},
    {"panelMission7Info_text3", "OK"},
    {"panelMission8Info_text3", "OK"},
    {"panelMission9Info_text3", "OK"},
    {"panelMission10Info_text3", "OK"},
    {"panelMission1Info_text4", "Bonus"},
    {"panelMission2Info_text4", "Bonus"},
    {"panelMission3Info_text4", "Bonus"},
    {"panelMission4Info_text4", "Bonus"},
    {"panelMission5Info_text4", "Bonus"},
    {"panelMission5Info2_text4", "Bonus"},
    {"panelMission6Info_text4", "Bonus"},
    {"panelMission7Info_text4", "Bonus"},
    {"panelMission8Info_text4", "Bonus"},
    {"panelMission9Info_text4", "Bonus"},
    {"panelMission10Info_text4", "Bonus"},
    {"panelMissionBonus_text1", "To receive a bonus reward:"},

    {"panelMenu_Shop", "Gun store"},
    {"panelShop_header", "Gun store"},
    {"panelNoAmmo_Shop", "Gun store"},
    {"panelMenu_Continue", "Continue"},
    {"panelMenu_Restart", "Restart"},
    {"panelMenu_Main", "Main screen"},
    {"panelMenu_Exit", "Exit"},
    {"panelPromtExit_Exit", "Exit"},
    {"panelShop_Exit", "Exit"},
    {"panelPromtExit_text1", "Exit the game?"},
    {"panelPromtExit_text2", "Enter the game tomorrow and get a surprise"},
    {"panelPromtExit_Cancel", "Cancel"},
    {"panelNoAmmo_Cancel", "Cancel"},
    {"panelNoMoney_Cancel", "Cancel"},
    {"panelPromtBuyAmmo_Cancel", "Cancel"},
    {"panelM2PromtHint_Cancel", "Cancel"},

    {"panelShop_text1", "Your finances:"},
    {"panelShop_textBuy", "Buy:"},
    {"panelShop_textStorage", "Your storage:"},
    {"panelShop_Earn", "Earn money"},
    {"panelSimpleBulletsBuy_header", "Bullets (10 pcs.)"},
    {"panelSimpleBulletsBuy_text1", "Shoot down small flying objects: copters, birds, etc."},
    {"panelCommmonBombsBuy_header", "Bombs (1 pcs.)"},
    {"panelCommmonBombsBuy_text1", "Blow up objects on the ground"},
    {"panelTeslaBuy_header", "Tesla strikes (1 pcs.)"},
    {"panelTeslaBuy_text1", "Drones and Birds Destroyer"},
    {"panelTeploBuy_header", "Heat traps (1 pcs.)"},
    {"panelTeploBuy_text1", "Protects aircraft from missiles"},
    {"panelSimpleBulletsBuy_Button", "Buy"},
    {"panelCommmonBombsBuy_Button", "Buy"},
    {"panelTeslaBuy_Button", "Buy"},
    {"panelTeploBuy_Button", "Buy"},
    {"panelSimpleBulletsInv_header", "Bullets"},
    {"panelSimpleBombsInv_header", "Bombs"},
    {"panelTeslaInv_header", "Tesla strikes"},
    {"panelTeploInv_header", "Heat traps"},
    {"panelSimpleBulletsInv_text1", "You have: "},
    {"panelSimpleBombsInv_text1", "You have: "},
    {"panelTeslaInv_text1", "You have: "},
    {"panelTeploInv_text1", "You have: "},

    {"panelNoAmmo_header", "No ammo"},
    {"panelNoAmmo_text1", "Go to gun store?"},
    {"panelNoMoney_header", "Not enough finance?"},
    {"panelNoMoney_text1", "Do you want to earn money by watching ads or by sharing link to the game with friends?"},
    {"panelNoMoney_Ad", "View Ad"},
    {"panelNoMoney_Share", "Share link"},
    {"panelPromtBuyAmmo_header", "Buy ammo?"},
    {"panelShowAd_header", "New message"},
    {"panelShowNewRank_header", "New message"},
    {"panelShowAd_text1", "Attention! You have received an important message from headquarters"},
    {"panelShowNewRank_text1", "Attention! You have received an important message from Headquarters"},
    {"panelShowNewRank_OK", "View"},
    {"panelNewRank_header", "You have a new rank!"},
    {"panelNewRank_text1", "New rank:"},
    {"panelNewRank_newRank", "Colonel General of the squad \"Wingstorm!\""},
    {"panelM2PromtHint_header", "Hint"},
    {"panelM2PromtHint_text1", "Show hint for viewing ads?"},
    {"panelGiftMoney_header", "Gift for playing every day"},
    {"panelGiftMoney_text1", "Enter the game tomorrow and get another gift!"},
    {"panelNoInternet_text1", "There is a problem connecting to the internet"},

    {"panelTitri_text1", "Thank you for playing!"},
    {"panelTitri_text2", "Game developer:\nthe Skyturn team"},
    {"panelTitri_text3", "Special thanks for the help:\nto everyone who tested the game"},
    {"panelTitri_text4", "Pictures, models and sounds:\nthe Skyturn team"},
    {"panelTitri_text5", "Farewell question:\r\nWhat is located at the coordinates of the enemy base?"},
    {"panelTitri_text6", "The enemy forces and the airfield have been destroyed. The dictator is defeated."},
    {"PanelShowRewardedMoney_header", "Reward"},
    {"PanelShowRewardedMoney_text1", "Congratulation! You have got:"},

    // Controls of the battle screen that have no caption of their own above.
    {"buttonBulletsShoot_text", "Guns"},
    {"buttonBombThrower_text", "Bomb"},
    {"buttonLightningShoot_text", "Tesla"},
    {"buttonShootTeplo_text", "Flare"},
    {"hudBullets_text", "Bullets"},
    {"hudBombs_text", "Bombs"},
    {"hudTesla_text", "Tesla strikes"},
    {"sliderRotate_text", "Turn: drag and let go"},
    {"sliderMove_text", "Thrust: drag and let go"},
    {"panelMission4Info_Watch", "Watch"},
    {"panelMission1Completed_Continue", "Continue"},
    {"panelMission2Completed_Continue", "Continue"},
    {"panelMission3Completed_Continue", "Continue"},
    {"panelMission4Completed_Continue", "Continue"},
    {"panelMission5Completed_Continue", "Continue"},
    {"panelMission6Completed_Continue", "Continue"},
    {"panelMission7Completed_Continue", "Continue"},
    {"panelMission8Completed_Continue", "Continue"},
    {"panelMission9Completed_Continue", "Continue"},
    {"panelMission10Completed_Continue", "Continue"},
    {"panelMissionBonus_OK", "Close"},
    {"panelMenu_header", "Menu"},
    {"panelPromtBuyAmmo_Buy", "Buy"},
    {"panelM2BarrelsCount_Hint", "Hint"},
    {"panelM2PromtHint_Ad", "View Ad"},
    {"panelNewRank_OK", "Continue"},
    {"panelGiftMoney_Take", "Take"},
    {"panelNoInternet_OK", "Close"},
    {"PanelShowRewardedMoney_Take", "Take"},
    {"panelTitri_Main", "Main screen"},
    {"panelM4AirportTurretControl_Fire", "Fire"},
    {"panelM4AirportTurretControl_Tesla", "Tesla"},
    {"panelM4AirportMissleControl_Launch", "Launch"},
    {"panelM4AirportMissleControl_Tesla", "Tesla"},
    {"panelM4AirportTurretControl_Missiles", "Missiles"},
    {"panelM4AirportMissleControl_Gun", "Machine gun"},
    {"panelSaveFailed_header", "Progress cannot be saved"},
    {"panelSaveFailed_Close", "Close"},
};
// clang-format on

} // namespace

// Hands out a view of the table, not a copy. The table is constexpr at namespace scope, so it
// lives as long as the program and the span may be kept; the entries cannot be changed through it.
// The names and texts are string views of literals, which live just as long. The span takes its
// length from the array, so a line added to kEnglish is seen both here and by start with no count
// to update.
std::span<const LabelText> translateLevel1::englishTexts() {
    return kEnglish;
}

// Makes the choice when the component starts, so a later change of the device language has no
// effect until start runs again. Mission 5 shows how the table carries differences between panels:
// panelMission5Info_text3 becomes Next and panelMission5Info2_text3 becomes OK, because that
// mission has two info panels in the table where the others have one. The text2 labels of the
// mission info panels are not in the table, so this method does not touch them.
void translateLevel1::start() {
    // Russian and Belarusian both lead to RUS and everything else falls to ENG, so a German device
    // gets English rather than the authored Russian. The answer comes straight from the check in
    // progression, not through deviceLanguage as in the menu and the loading scene. GameLanguage
    // here is the enum nested in this class, which hides one of the same name in the namespace.
    // The field is assigned before the early return, so it holds the decision on both paths.
    gameLanguage = progression::isRussianOrBelarusian(engine().device().systemLanguage()) ? GameLanguage::RUS
                                                                                          : GameLanguage::ENG;
    // Leaving before the loop is what keeps the authored Russian: the table has no Russian column,
    // so there would be nothing to write back once a label had been overwritten.
    if (gameLanguage == GameLanguage::RUS)
        return; // the scene's own texts are the Russian ones
    // Entries are written in table order and no result is looked at, so the loop goes on to the
    // next label whatever the last one gave. If a name stood in the table twice, the later text
    // would be written last. The loop does not look at what a label holds at that moment, so it
    // has to run before the director puts its own text on a shared label; run afterwards, it would
    // put the table's text back.
    for (const LabelText& entry : kEnglish)
        writeLabel(scene(), entry.label, entry.english, typeName); // most sit on hidden panels now
}

} // namespace frontend
