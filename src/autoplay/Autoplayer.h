#pragma once
// The autoplayer: a player program that plays the game headless through the same input a person
// gives (taps, slider drags, button presses, what it does with an advert), deciding from what the
// screen shows. It writes its input as input-script events as it goes, so what it played can be
// read and replayed (--autoplay-log). Outside the battle it works through the menus; in the battle
// each mission's player (MissionPlayer) makes the moves, and the common flow here takes the
// briefings, the shop, the end panels, the retries, the messages that pop up and the adverts.

#include "autoplay/Eyes.h"
#include "autoplay/Hands.h"
#include "autoplay/MissionPlayer.h"
#include "host/InputScript.h"
#include "host/InputSource.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace autoplay {

// What the report says of one mission.
struct MissionRecord {
    int mission = 0;
    int tries = 0;          // attempts: the first, and one more after each failure or restart
    int turns = 0;          // player turns over all tries
    double gameSeconds = 0; // game time in its battles over all tries
    double wallSeconds = 0; // real time the autoplayer spent on it (not part of the game)
    bool completed = false; // won once
    bool bonus = false;     // its reward flag, once the win was paid
    int score = 0;          // stored score and money once the win was paid (rewards included)
    int money = 0;

    nlohmann::json toJson() const;
};

// The four goods of the shop in the order the autoplayer buys them.
enum class Good { Bombs, Bullets, Lightning, HeatTraps };
inline constexpr std::array<Good, 4> kGoods{Good::Bombs, Good::Bullets, Good::Lightning, Good::HeatTraps};
// What the player owns of a good (as the HUD shows it), what the mission needs of it.
int owned(const Eyes& eyes, Good good);
int needed(const Ammo& needs, Good good);
// The next good to buy: short of the need, affordable with `money`, of the fewest bought so far (the
// money is spread over what is short); none when nothing more can or need be bought.
std::optional<Good> nextPurchase(const Ammo& needs, const Ammo& owns, int money,
                                 const std::array<int, 4>& bought, const std::array<bool, 4>& refused);

class Autoplayer : public host::InputSource {
public:
    // Attempts at one mission before the autoplayer gives up on the run.
    static constexpr int kMaxTries = 10;

    using PlayerFactory = std::function<std::unique_ptr<MissionPlayer>(int mission)>;

    // `logFile`: where the input given is written as a script; empty: nowhere. `players`: who plays
    // each mission's moves (default: makeMissionPlayer).
    explicit Autoplayer(const std::filesystem::path& logFile = {}, PlayerFactory players = {});

    bool beforeFrame(platform::Engine& engine, std::string& error) override;
    nlohmann::json pending() const override;

    // The campaign's credits have been reached (or the autoplayer gave up): nothing more to do.
    bool done() const { return done_; }
    // {"missions": [MissionRecord...], "credits": bool, "gaveUp": "" or why}
    nlohmann::json report() const;

private:
    void watch(const Eyes& eyes);   // keeps the records: which mission, tries, wins, pay
    void endBattle();               // a scene load ends the battle in play
    void retirePlayer();            // its turns go to the records
    void unstick(const Eyes& eyes); // drops stale input, restarts a mission that no longer moves
    // Gives the next input, when there is any to give. In this order: what comes by itself over any
    // screen (adverts, messages), the menus and the prelude, the shop, the briefing, the mission's
    // player, the end panels: a mission's player sees only the frames none of the others answered.
    void decide(const Eyes& eyes);
    bool messages(const Eyes& eyes); // adverts and panels that come by themselves, over any screen
    bool menus(const Eyes& eyes);    // the main menu and the prelude
    bool shop(const Eyes& eyes);     // buying what the mission needs, once the shop is open
    bool briefing(const Eyes& eyes); // the mission's objective pages (and the shop before its start)
    bool endPanels(const Eyes& eyes);
    // Presses the button bound to `operation` if a person sees it; a button just pressed is given
    // a moment to act before it is pressed again.
    enum class Press { NotShown, Pressed, JustPressed };
    Press press(const Eyes& eyes, const std::string& operation);
    void giveUp(const std::string& why);
    MissionRecord& record(int mission);

    host::InputScript script_;
    std::ofstream log_; // open only with a log file
    Hands hands_;
    PlayerFactory players_;
    std::unique_ptr<MissionPlayer> player_; // of the battle in play (mission 4's goes on over its waves)
    int playerMission_ = 0;                 // the mission player_ plays
    std::map<int, MissionRecord> records_;

    // The battle in play.
    int battleMission_ = 0;         // 0: no battle
    double battleTime_ = 0;         // its scene time when last seen
    bool tryOver_ = true;           // the last attempt failed or was given up: the next load is a new try
    int unpaidWin_ = 0;             // a mission won whose pay is read at the next load
    bool shopDone_ = false;         // this battle's shopping is over
    std::array<int, 4> bought_{};   // this shop visit's purchases, per good
    std::array<bool, 4> refused_{}; // goods the shop said the money was short for
    std::optional<Good> lastGood_;  // the good whose purchase prompt was asked for last
    bool restarting_ = false;       // the level menu is open to restart the mission
    bool playerInput_ = false;      // the input under way is the mission player's

    // What was seen and done, for the flow's timing.
    std::size_t scenesSeen_ = 0;
    std::string lastState_;
    std::uint64_t frame_ = 0;
    std::uint64_t progressFrame_ = 0; // the last frame with a new scene, state or input
    std::uint64_t staleFrame_ = 0;    // the frame the input waiting in front was first seen
    int staleLine_ = 0;
    std::string lastPress_;
    std::uint64_t lastPressFrame_ = 0;
    platform::Ref<platform::SceneObject> advertSeen_; // the advert card already dealt with
    std::chrono::steady_clock::time_point wallMark_ = std::chrono::steady_clock::now();

    bool done_ = false;
    bool credits_ = false;
    std::string gaveUp_;
};

} // namespace autoplay
