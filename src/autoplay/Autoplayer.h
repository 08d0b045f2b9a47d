#pragma once
// The autoplayer: a player program that plays the game headless through the same input a person
// gives (taps, slider drags, button presses, what it does with an advert), deciding from what the
// screen shows. It writes its input as input-script events as it goes, so what it played can be
// read and replayed (--autoplay-log). Outside the battle it works through the menus; in the battle
// each mission's player (MissionPlayer) makes the moves, and the common flow here takes the
// briefings, the end panels, the retries and the adverts.

#include "autoplay/Eyes.h"
#include "autoplay/Hands.h"
#include "autoplay/MissionPlayer.h"
#include "host/InputScript.h"
#include "host/InputSource.h"

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace autoplay {

// What the report says of one mission.
struct MissionRecord {
    int mission = 0;
    int tries = 0;          // battles begun in it
    int turns = 0;          // player turns over all tries
    double gameSeconds = 0; // game time in its battles over all tries
    bool completed = false; // won once
    bool bonus = false;     // its reward flag stood at the win
    int score = 0;          // stored score and money after the win
    int money = 0;
};

class Autoplayer : public host::InputSource {
public:
    // `logFile`: where the input given is written as a script; empty: nowhere.
    explicit Autoplayer(const std::filesystem::path& logFile = {});

    bool beforeFrame(platform::Engine& engine, std::string& error) override;
    nlohmann::json pending() const override;

    // The campaign's credits have been reached: the autoplayer has nothing more to do.
    bool done() const { return done_; }
    // {"missions": [{mission, tries, turns, gameSeconds, completed, bonus, score, money}], "credits": bool}
    nlohmann::json report() const;

private:
    void watch(const Eyes& eyes);      // keeps the records: which mission, tries, wins
    void decide(const Eyes& eyes);     // gives the next input, when there is any to give
    bool commonFlow(const Eyes& eyes); // the screens outside a mission's play

    host::InputScript script_;
    std::ofstream log_; // open only with a log file
    Hands hands_;
    std::unique_ptr<MissionPlayer> player_; // of the mission in play
    int playerMission_ = 0;                 // the mission player_ plays
    std::size_t scenesSeen_ = 0;            // scene loads when player_ began: each battle load is a try
    double battleSince_ = 0;                // scene time the current battle was first seen at
    double lastSceneTime_ = 0;              // scene time of the battle's last frame seen
    std::map<int, MissionRecord> records_;
    std::string lastState_;
    bool done_ = false;
};

} // namespace autoplay
