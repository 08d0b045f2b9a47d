/*
 * Plays the game one frame at a time. First watch brings the mission records up to date; then, if
 * the hands are idle, decide asks the mission's player for a move and otherwise presses a button
 * that leads on. The hands work through script_, which runs last in the frame. A replaced player's
 * turns go into its record, so report adds only the current player's on top.
 */
#include "autoplay/Autoplayer.h"

#include "platform/Engine.h"
#include "progression/StoredState.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace autoplay {

namespace {

constexpr const char* kBattleScene = "Level1";

// Buttons a person presses to go on whenever they show, in the order tried: the menu's first play,
// the prelude's pages, the briefings, the end panels, the reward panel.
std::vector<std::string> advanceButtons(int mission) {
    return {"firstPlay",
            "showImagePart2",
            "showImagePart3",
            "BeginScene1",
            fmt::format("showPanelMission{}Info2", mission),
            fmt::format("setState_INTRO_MISSION{}_End", mission),
            fmt::format("setGameState_MISSION{}_COMPLETED_End", mission),
            "closePanelShowRewardedMoney"};
}

} // namespace

Autoplayer::Autoplayer(const std::filesystem::path& logFile)
    : log_(logFile.empty() ? std::ofstream() : std::ofstream(logFile, std::ios::binary | std::ios::trunc)),
      hands_(script_, log_.is_open() ? &log_ : nullptr) {
    script_.setName("autoplay");
}

bool Autoplayer::beforeFrame(platform::Engine& engine, std::string& error) {
    const Eyes eyes(engine);
    watch(eyes);
    // The last input is finished before quitting, so done_ alone does not end the run.
    if (done_ && !hands_.busy()) {
        engine.quit(); // the credits are on: the campaign is over
        return true;
    }
    if (hands_.busy() && player_ && eyes.scene() == kBattleScene && player_->interrupts(eyes))
        hands_.letGo(engine);
    // Asked again, not an else: if letting go has freed the hands, the next move is chosen in this
    // same frame.
    if (!hands_.busy())
        decide(eyes);
    if (!hands_.error().empty()) {
        error = hands_.error();
        return false;
    }
    return script_.beforeFrame(engine, error);
}

nlohmann::json Autoplayer::pending() const {
    return script_.pending();
}

void Autoplayer::watch(const Eyes& eyes) {
    platform::Engine& engine = eyes.engine();
    if (eyes.scene() != kBattleScene)
        return;
    // A battle keeps its mission to its end: mission 4's last wave stores the next mission before
    // its completion panel shows.
    const bool samePlayer = player_ && scenesSeen_ == engine.scenesLoaded().size();
    const int mission = samePlayer ? playerMission_ : eyes.mission();
    // No mission is known yet; this also keeps the reward key index below, mission - 1, from going
    // negative.
    if (mission <= 0)
        return;
    MissionRecord& r = records_[mission];
    r.mission = mission;
    if (!samePlayer) {
        // A changed count of scene loads means the battle was loaded anew, even for the same
        // mission. A player that continues after a reload is kept and the try goes on; otherwise a
        // new player starts a new try.
        scenesSeen_ = engine.scenesLoaded().size();
        if (player_ && mission == playerMission_ && player_->continuesAfterReload()) {
            r.gameSeconds += lastSceneTime_ - battleSince_; // the part played before the reload
        } else {
            // The old player's turns must be saved before it is replaced, since they are held only
            // there.
            if (player_ && records_.count(playerMission_))
                records_[playerMission_].turns += player_->turns();
            player_ = makeMissionPlayer(mission);
            playerMission_ = mission;
            ++r.tries;
        }
        battleSince_ = eyes.sceneTime();
    }
    lastSceneTime_ = eyes.sceneTime();
    const std::string state = eyes.state();
    if (state != lastState_) {
        lastState_ = state;
        // Only the first win is recorded; playing a won mission again leaves its score, money and
        // bonus as they were.
        if (!r.completed && state == fmt::format("MISSION{}_COMPLETED_Continue", mission)) {
            r.completed = true;
            r.bonus =
                eyes.stored(progression::kMissionRewardKeys[static_cast<std::size_t>(mission - 1)]) != 0;
            r.score = eyes.stored(progression::kPlayerScore);
            r.money = eyes.stored(progression::kPlayerMoney);
            r.gameSeconds += eyes.sceneTime() - battleSince_;
            // Restarting the count keeps a later reload from adding the same time twice: a battle
            // seen from 2 s and won at 62 s adds 60, then counts from 62.
            battleSince_ = eyes.sceneTime();
            spdlog::info("AUTOPLAY: mission {} won in try {}", mission, r.tries);
        }
        if (state == "MISSION10_TITRI_Continue")
            done_ = true;
    }
}

void Autoplayer::decide(const Eyes& eyes) {
    if (eyes.scene() == kBattleScene && player_ && player_->play(eyes, hands_))
        return;
    commonFlow(eyes);
}

bool Autoplayer::commonFlow(const Eyes& eyes) {
    // The player outlives its battle scene, so the button names keep to the mission it played; the
    // stored mission serves only before the first battle.
    for (const std::string& op : advanceButtons(player_ ? playerMission_ : eyes.mission()))
        if (eyes.buttonShown(op)) {
            hands_.button(op, 0.3);
            return true;
        }
    return false;
}

nlohmann::json Autoplayer::report() const {
    nlohmann::json missions = nlohmann::json::array();
    for (const auto& [mission, r] : records_) {
        int turns = r.turns;
        if (player_ && mission == playerMission_)
            turns += player_->turns();
        missions.push_back({{"mission", mission},
                            {"tries", r.tries},
                            {"turns", turns},
                            {"gameSeconds", r.gameSeconds},
                            {"completed", r.completed},
                            {"bonus", r.bonus},
                            {"score", r.score},
                            {"money", r.money}});
    }
    return {{"missions", missions}, {"credits", done_}};
}

} // namespace autoplay
