/*
 * Connects the battle's panel buttons and the Escape key to panel visibility and to the scene's
 * Scene1Manager, called the director here. Handlers reach it through director(), which keeps the
 * found reference in scm, and they skip its part of the work when there is none. Opening and
 * closing the level menu pauses and resumes the game through the director, with the engine's time
 * scale as the fallback. The completion buttons just write a new game state, and the mission code
 * does the actual work. Leaving or restarting the level puts the time scale back to 1 before the
 * load.
 */
#include "battle/LevelMenuUIHandler.h"

#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"

#include <optional>
#include <spdlog/spdlog.h>

namespace battle {

// The strings are the names under which the fields and handlers are known outside C++. Spellings
// such as ReastartMission and panelM2PromtHint are therefore part of the contract: changing a
// string breaks whatever refers to it by name, while the C++ member can be renamed freely.
void LevelMenuUIHandler::reflect(platform::TypeBuilder<LevelMenuUIHandler>& t) {
    t.field("panelGiftMoney100", &LevelMenuUIHandler::panelGiftMoney100)
        .field("panelLevelMenu", &LevelMenuUIHandler::panelLevelMenu)
        .field("panelQuitConfirm", &LevelMenuUIHandler::panelQuitConfirm)
        .field("panelM2PromtHint", &LevelMenuUIHandler::panelM2PromtHint)
        .field("panelNewRank", &LevelMenuUIHandler::panelNewRank)
        .op("ClosePanelGiftMoney100", &LevelMenuUIHandler::ClosePanelGiftMoney100)
        .op("ApplicationQuit", &LevelMenuUIHandler::ApplicationQuit)
        .op("GoToIntroMenu", &LevelMenuUIHandler::GoToIntroMenu)
        .op("ReastartMission", &LevelMenuUIHandler::ReastartMission)
        .op("setGameState_PLAYER_PLANE_BULLETS_SHOOT_Begin",
            &LevelMenuUIHandler::setGameState_PLAYER_PLANE_BULLETS_SHOOT_Begin)
        .op("setGameState_MISSION1_COMPLETED_End", &LevelMenuUIHandler::setGameState_MISSION1_COMPLETED_End)
        .op("setGameState_MISSION2_COMPLETED_End", &LevelMenuUIHandler::setGameState_MISSION2_COMPLETED_End)
        .op("setGameState_MISSION3_COMPLETED_End", &LevelMenuUIHandler::setGameState_MISSION3_COMPLETED_End)
        .op("setGameState_MISSION4_COMPLETED_End", &LevelMenuUIHandler::setGameState_MISSION4_COMPLETED_End)
        .op("setGameState_MISSION5_COMPLETED_End", &LevelMenuUIHandler::setGameState_MISSION5_COMPLETED_End)
        .op("setGameState_MISSION6_COMPLETED_End", &LevelMenuUIHandler::setGameState_MISSION6_COMPLETED_End)
        .op("setGameState_MISSION7_COMPLETED_End", &LevelMenuUIHandler::setGameState_MISSION7_COMPLETED_End)
        .op("setGameState_MISSION8_COMPLETED_End", &LevelMenuUIHandler::setGameState_MISSION8_COMPLETED_End)
        .op("setGameState_MISSION9_COMPLETED_End", &LevelMenuUIHandler::setGameState_MISSION9_COMPLETED_End)
        .op("setGameState_MISSION10_COMPLETED_End", &LevelMenuUIHandler::setGameState_MISSION10_COMPLETED_End)
        .op("playZatvor", &LevelMenuUIHandler::playZatvor)
        .op("openLevelMenu", &LevelMenuUIHandler::openLevelMenu)
        .op("closeLevelMenu", &LevelMenuUIHandler::closeLevelMenu)
        .op("openQuitConfirm", &LevelMenuUIHandler::openQuitConfirm)
        .op("closeQuitConfirm", &LevelMenuUIHandler::closeQuitConfirm)
        .op("openShopFromMenu", &LevelMenuUIHandler::openShopFromMenu)
        .op("closeShop", &LevelMenuUIHandler::closeShop)
        .op("closePanelNoInternet", &LevelMenuUIHandler::closePanelNoInternet)
        .op("closePanelShowRewardedMoney", &LevelMenuUIHandler::closePanelShowRewardedMoney)
        .op("closePanelBonusMission", &LevelMenuUIHandler::closePanelBonusMission)
        .op("openShopFromNoAmmo", &LevelMenuUIHandler::openShopFromNoAmmo)
        .op("closePanelNoAmmo", &LevelMenuUIHandler::closePanelNoAmmo)
        .op("openPanelM2PromtHint", &LevelMenuUIHandler::openPanelM2PromtHint)
        .op("closePanelM2PromtHint", &LevelMenuUIHandler::closePanelM2PromtHint)
        .op("showNewRankPanel", &LevelMenuUIHandler::showNewRankPanel)
        .op("closeNewRankPanel", &LevelMenuUIHandler::closeNewRankPanel);
}

void LevelMenuUIHandler::start() {
    scm = Scene1Manager::find(scene());
}

void LevelMenuUIHandler::update() {
    // Without a menu panel Escape is ignored, so the game cannot be stopped with nothing on screen
    // to resume it.
    if (!panelLevelMenu || !engine().input().getKeyDown(platform::Key::Escape))
        return;
    // The panel's own active flag is the open/closed state, so Escape stays in step with the
    // buttons and no second flag has to be maintained.
    if (panelLevelMenu->activeSelf())
        closeLevelMenu();
    else
        openLevelMenu();
}

Scene1Manager* LevelMenuUIHandler::director() {
    // The lookup is repeated for as long as scm is empty, which covers a handler called before
    // start() has run. It can still find nothing, so callers test the result for null.
    if (!scm)
        scm = Scene1Manager::find(scene());
    return scm.get();
}

void LevelMenuUIHandler::ClosePanelGiftMoney100() {
    if (Scene1Manager* m = director()) {
        // The gift's score and money are stored in one save, so it is never paid by halves.
        std::optional<platform::SettingsStore::Batch> gift;
        // With no store the optional stays empty and the two calls below still run, just without a
        // batch around them.
        if (platform::SettingsStore* store = engine().store())
            gift.emplace(*store);
        // Both calls must stay inside this block: the batch lives until its closing brace, and
        // moving one out would split the save.
        m->addPlayerScore(150);
        m->addPlayerMoney(100);
    } else
        spdlog::warn("DIRECTOR: ClosePanelGiftMoney100: there is no {} in the scene",
                     Scene1Manager::kObjectName);
    // The panel is hidden even when no director was found, so the player is not left stuck behind
    // it.
    if (panelGiftMoney100)
        panelGiftMoney100->setActive(false);
    else
        spdlog::warn("DIRECTOR: ClosePanelGiftMoney100: panelGiftMoney100 is not set");
}

// Asks nothing itself; the confirmation is the separate panel that openQuitConfirm shows.
void LevelMenuUIHandler::ApplicationQuit() {
    engine().quit();
}

void LevelMenuUIHandler::GoToIntroMenu() {
    // The advert is requested before the load because the director belongs to the scene being
    // left.
    if (Scene1Manager* m = director())
        m->ShowRewardedAd();
    // The menu froze the game; the next scene must not start frozen.
    engine().time().timeScale = 1.0f;
    engine().loadScene(0);
}

void LevelMenuUIHandler::ReastartMission() {
    if (Scene1Manager* m = director())
        m->ShowRewardedAd();
    // Restarting is reached from the frozen menu too, so the reloaded scene needs the same reset
    // as in GoToIntroMenu.
    engine().time().timeScale = 1.0f;
    // Loading by the active scene's name repeats whichever scene is running, so no build index is
    // fixed here.
    engine().loadScene(engine().activeSceneName());
}

void LevelMenuUIHandler::setGameState_PLAYER_PLANE_BULLETS_SHOOT_Begin() {
    if (Scene1Manager* m = director())
        m->playerPlaneBulletShoot();
}

// Writes the state and nothing more. The payout belongs to the handler registered for that state:
// for MISSION1_COMPLETED_End, registerMission1Handlers calls the free function completionEnd,
// which is not this method.
void LevelMenuUIHandler::completionEnd(GameStatus state) {
    if (Scene1Manager* m = director())
        m->gameStatus = state;
    else
        spdlog::warn("DIRECTOR: a completion button without a {} in the scene", Scene1Manager::kObjectName);
}

void LevelMenuUIHandler::playZatvor() {
    game::playSound("zatvor");
}

void LevelMenuUIHandler::openLevelMenu() {
    // A confirmation left over from an earlier visit is cleared, so the menu opens on its first
    // page.
    game::setActive(panelQuitConfirm, false);
    game::setActive(panelLevelMenu, true);
    // The director does its own pausing when present; setting the time scale directly is the
    // fallback, and closeLevelMenu mirrors the same choice.
    if (Scene1Manager* m = director())
        m->pauseFullGame();
    else
        engine().time().timeScale = 0.0f;
}

void LevelMenuUIHandler::closeLevelMenu() {
    // Escape can close the menu while the confirmation is showing, so both panels go together.
    game::setActive(panelQuitConfirm, false);
    game::setActive(panelLevelMenu, false);
    if (Scene1Manager* m = director())
        m->unpauseFullGame();
    else
        engine().time().timeScale = 1.0f;
}

void LevelMenuUIHandler::openQuitConfirm() {
    // The menu and the pause are left as they are, so closeQuitConfirm returns to a menu that is
    // still paused.
    game::setActive(panelQuitConfirm, true);
}

void LevelMenuUIHandler::closeQuitConfirm() {
    game::setActive(panelQuitConfirm, false);
}

void LevelMenuUIHandler::openShopFromMenu() {
    // The menu's pause is lifted before the shop opens, so the two do not overlap.
    closeLevelMenu();
    if (Scene1Manager* m = director())
        m->goToShop();
}

void LevelMenuUIHandler::closeShop() {
    Scene1Manager* m = director();
    // The shop panel is a field of the director, so without one there is nothing to hide.
    if (!m)
        return;
    // Only an open shop has a state to go back to; whatever happened beneath it, leaving undoes
    // what opening did.
    game::setActive(m->panelShop, false);
    if (m->isShopOpen())
        m->onShopExit();
}

void LevelMenuUIHandler::closePanelNoInternet() {
    if (Scene1Manager* m = director())
        game::setActive(m->panelNoInternet, false);
}

void LevelMenuUIHandler::closePanelShowRewardedMoney() {
    if (Scene1Manager* m = director())
        game::setActive(m->panelShowRewardedMoney, false);
}

void LevelMenuUIHandler::closePanelBonusMission() {
    if (Scene1Manager* m = director())
        game::setActive(m->PanelBonusMission, false);
}

void LevelMenuUIHandler::openShopFromNoAmmo() {
    Scene1Manager* m = director();
    if (!m)
        return;
    // The ammunition panel is hidden first, so it is not waiting on screen when the player comes
    // back from the shop.
    game::setActive(m->panelNoAmmo, false);
    m->goToShop();
}

void LevelMenuUIHandler::closePanelNoAmmo() {
    if (Scene1Manager* m = director())
        game::setActive(m->panelNoAmmo, false);
}

void LevelMenuUIHandler::openPanelM2PromtHint() {
    game::setActive(panelM2PromtHint, true);
}

void LevelMenuUIHandler::closePanelM2PromtHint() {
    game::setActive(panelM2PromtHint, false);
}

void LevelMenuUIHandler::showNewRankPanel() {
    // The prompt belongs to the director and the rank panel to this component, so the rank panel
    // opens even when no director is found.
    if (Scene1Manager* m = director())
        game::setActive(m->panelShowNewRankPromt, false);
    game::setActive(panelNewRank, true);
}

void LevelMenuUIHandler::closeNewRankPanel() {
    game::setActive(panelNewRank, false);
}

} // namespace battle
