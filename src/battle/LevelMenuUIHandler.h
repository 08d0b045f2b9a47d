#pragma once
// The in-level menu and the battle's small panels: open and close the menu (the game stands still
// while it shows), restart, back to the main menu, quit with a confirmation, the completion panels'
// buttons, the daily gift, and the close buttons of the shop, advert and bonus panels.

#include "battle/Scene1Manager.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

namespace battle {

class LevelMenuUIHandler : public platform::Component {
public:
    static constexpr const char* typeName = "LevelMenuUIHandler";
    static void reflect(platform::TypeBuilder<LevelMenuUIHandler>& t);

    platform::Ref<platform::SceneObject> panelGiftMoney100; // the daily gift panel
    platform::Ref<platform::SceneObject> panelLevelMenu;    // the in-level menu
    platform::Ref<platform::SceneObject> panelQuitConfirm;  // "Quit the game?" of the menu
    platform::Ref<platform::SceneObject> panelM2PromtHint;  // the barrel hint offered for an advert
    platform::Ref<platform::SceneObject> panelNewRank;      // the new title, opened from the rank prompt

    void start() override;
    // Escape (the phone's back button) opens and closes the in-level menu, as its button does.
    void update() override;
    // +150 score and +100 money, then hides the panel. The sound registry stays paused until an
    // advert closes.
    void ClosePanelGiftMoney100();

    void ApplicationQuit();
    // An advert (shown over the next scene), then the main menu (build index 0) / this scene again.
    void GoToIntroMenu();
    void ReastartMission();
    void setGameState_PLAYER_PLANE_BULLETS_SHOOT_Begin(); // the director's bullet shot
    // The completion panels' buttons: the director goes to the mission's completion End state.
    void setGameState_MISSION1_COMPLETED_End() { completionEnd(GameStatus::MISSION1_COMPLETED_End); }
    void setGameState_MISSION2_COMPLETED_End() { completionEnd(GameStatus::MISSION2_COMPLETED_End); }
    void setGameState_MISSION3_COMPLETED_End() { completionEnd(GameStatus::MISSION3_COMPLETED_End); }
    void setGameState_MISSION4_COMPLETED_End() { completionEnd(GameStatus::MISSION4_COMPLETED_End); }
    void setGameState_MISSION5_COMPLETED_End() { completionEnd(GameStatus::MISSION5_COMPLETED_End); }
    void setGameState_MISSION6_COMPLETED_End() { completionEnd(GameStatus::MISSION6_COMPLETED_End); }
    void setGameState_MISSION7_COMPLETED_End() { completionEnd(GameStatus::MISSION7_COMPLETED_End); }
    void setGameState_MISSION8_COMPLETED_End() { completionEnd(GameStatus::MISSION8_COMPLETED_End); }
    void setGameState_MISSION9_COMPLETED_End() { completionEnd(GameStatus::MISSION9_COMPLETED_End); }
    void setGameState_MISSION10_COMPLETED_End() { completionEnd(GameStatus::MISSION10_COMPLETED_End); }
    void playZatvor(); // the button click sound

    // ---- the menu panel ----
    void openLevelMenu();  // shows the menu and stops the game (time scale 0)
    void closeLevelMenu(); // hides it and lets the game run
    void openQuitConfirm();
    void closeQuitConfirm();
    void openShopFromMenu(); // closes the menu, then the director's goToShop
    // ---- close buttons of the director's panels ----
    void closeShop(); // hides panelShop, then the director's onShopExit
    void closePanelNoInternet();
    void closePanelShowRewardedMoney(); // the reward panel's button pays first (giveMoneyForReawardedAd)
    void closePanelBonusMission();
    // The out-of-ammunition panel: to the shop, or back to the turn.
    void openShopFromNoAmmo();
    void closePanelNoAmmo();
    // The barrel searches' hint prompt; its confirm button asks for the advert that shows a barrel.
    void openPanelM2PromtHint();
    void closePanelM2PromtHint();
    // The rank prompt's button opens the rank panel; the rank panel's button closes both (together
    // with the director's closeNewRankPromt, which lets the game run again).
    void showNewRankPanel();
    void closeNewRankPanel();

private:
    void completionEnd(GameStatus state);
    // The director, looked up when this component starts (or at first use, if it starts later).
    Scene1Manager* director();

    platform::Ref<Scene1Manager> scm; // the director on "SceneManager"
};

} // namespace battle
