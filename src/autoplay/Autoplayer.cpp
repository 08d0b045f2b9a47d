#include "autoplay/Autoplayer.h"

#include "platform/Engine.h"
#include "progression/ShopManager.h"
#include "progression/StoredState.h"
#include "services/AdSimulator.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace autoplay {

namespace {

constexpr const char* kBattleScene = "Level1";
constexpr int kFramesPerSecond = 60;
// A button still on screen this long after its press did not take: press it again.
constexpr std::uint64_t kRepressFrames = kFramesPerSecond;
// Input waiting this long for its moment will not get it: drop it and look again.
constexpr std::uint64_t kStaleFrames = 20 * kFramesPerSecond;
// No new state, scene or input for this long: the battle is stuck; restart it as a person would.
constexpr std::uint64_t kStuckFrames = 120 * kFramesPerSecond;

struct GoodInShop {
    progression::BuyStatus status;
    const char* prompt; // the operation of its "Buy" button
    std::string_view key;
};

const GoodInShop& inShop(Good good) {
    static const std::array<GoodInShop, 4> goods{{
        {progression::BuyStatus::CommonBombsBuying, "buyCommonBombsPrompt", progression::kPlayerCommonBombs},
        {progression::BuyStatus::BulletsBuying, "buyBulletsPrompt", progression::kPlayerBullets},
        {progression::BuyStatus::TeslaBuying, "buyTeslaPrompt", progression::kPlayerTesla},
        {progression::BuyStatus::TeploBuying, "buyTeploPrompt", progression::kPlayerTeplo},
    }};
    return goods[static_cast<std::size_t>(good)];
}

Ammo ownedAmmo(const Eyes& eyes) {
    return {owned(eyes, Good::Bullets), owned(eyes, Good::Bombs), owned(eyes, Good::HeatTraps),
            owned(eyes, Good::Lightning)};
}

int count(const Ammo& ammo, Good good) {
    switch (good) {
    case Good::Bombs:
        return ammo.bombs;
    case Good::Bullets:
        return ammo.bullets;
    case Good::Lightning:
        return ammo.lightning;
    case Good::HeatTraps:
        return ammo.heatTraps;
    }
    return 0;
}

} // namespace

int owned(const Eyes& eyes, Good good) {
    return eyes.stored(inShop(good).key);
}

int needed(const Ammo& needs, Good good) {
    return count(needs, good);
}

std::optional<Good> nextPurchase(const Ammo& needs, const Ammo& owns, int money,
                                 const std::array<int, 4>& bought, const std::array<bool, 4>& refused) {
    std::optional<Good> best;
    for (Good good : kGoods) {
        const auto i = static_cast<std::size_t>(good);
        const progression::ShopItem* item = progression::shopItem(inShop(good).status);
        if (refused[i] || !item || count(owns, good) >= count(needs, good) || money < item->price)
            continue;
        if (!best || bought[i] < bought[static_cast<std::size_t>(*best)])
            best = good;
    }
    return best;
}

nlohmann::json MissionRecord::toJson() const {
    return {{"mission", mission},
            {"tries", tries},
            {"turns", turns},
            {"gameSeconds", gameSeconds},
            {"wallSeconds", wallSeconds},
            {"completed", completed},
            {"bonus", bonus},
            {"score", score},
            {"money", money}};
}

Autoplayer::Autoplayer(const std::filesystem::path& logFile, PlayerFactory players)
    : log_(logFile.empty() ? std::ofstream() : std::ofstream(logFile, std::ios::binary | std::ios::trunc)),
      hands_(script_, log_.is_open() ? &log_ : nullptr),
      players_(players ? std::move(players) : PlayerFactory(makeMissionPlayer)) {
    script_.setName("autoplay");
}

bool Autoplayer::beforeFrame(platform::Engine& engine, std::string& error) {
    const Eyes eyes(engine);
    hands_.setClock(engine.time().unscaledTime);
    watch(eyes);
    if (done_ && !hands_.busy()) {
        engine.quit(); // the credits are on: the campaign is over
        return true;
    }
    // What the mission's player sees now may make its own input under way pointless (a prompt stopped
    // the game); the flow's presses answer what is on screen already.
    if (hands_.busy() && playerInput_ && player_ && battleMission_ != 0 && player_->interrupts(eyes))
        hands_.letGo(engine);
    unstick(eyes);
    if (!hands_.busy())
        decide(eyes);
    if (!hands_.error().empty()) {
        error = hands_.error();
        return false;
    }
    const bool ok = script_.beforeFrame(engine, error);
    hands_.logStarted();
    return ok;
}

nlohmann::json Autoplayer::pending() const {
    return script_.pending();
}

MissionRecord& Autoplayer::record(int mission) {
    MissionRecord& r = records_[mission];
    r.mission = mission;
    return r;
}

void Autoplayer::watch(const Eyes& eyes) {
    platform::Engine& engine = eyes.engine();
    ++frame_;
    const auto now = std::chrono::steady_clock::now();
    if (battleMission_ != 0)
        record(battleMission_).wallSeconds += std::chrono::duration<double>(now - wallMark_).count();
    wallMark_ = now;

    if (engine.scenesLoaded().size() != scenesSeen_) {
        scenesSeen_ = engine.scenesLoaded().size();
        progressFrame_ = frame_;
        endBattle();
    }
    // A win is paid on its panel's button and by the advert after it: read the pay until the next
    // scene has it for good.
    const auto readPay = [&](int mission) {
        MissionRecord& r = record(mission);
        r.bonus = eyes.stored(progression::missionRewardKey(mission)) != 0;
        r.score = eyes.stored(progression::kPlayerScore);
        r.money = eyes.stored(progression::kPlayerMoney);
    };
    if (unpaidWin_ != 0)
        readPay(unpaidWin_);
    if (eyes.scene() != kBattleScene)
        return;
    // A battle keeps the mission it began with to its end: a win stores the next mission before the
    // battle is over (mission 4's last wave before its completion panel even shows).
    const int mission = battleMission_ != 0 ? battleMission_ : eyes.mission();
    if (mission <= 0)
        return; // the director has not started yet
    MissionRecord& r = record(mission);
    if (battleMission_ == 0) {
        // A battle begins: a new try after a failure or the first time; a mission 4 wave goes on.
        battleMission_ = mission;
        const bool goesOn =
            player_ && playerMission_ == mission && !tryOver_ && player_->continuesAfterReload();
        if (tryOver_ && r.tries >= kMaxTries)
            giveUp(fmt::format("mission {} not won in {} tries", mission, kMaxTries));
        else if (tryOver_ || r.tries == 0)
            ++r.tries;
        tryOver_ = false;
        if (!goesOn) {
            retirePlayer();
            player_ = players_(mission);
            playerMission_ = mission;
        }
        shopDone_ = false;
        restarting_ = false;
        lastState_.clear();
    }
    battleTime_ = eyes.sceneTime();
    const std::string state = eyes.state();
    if (state == lastState_)
        return;
    lastState_ = state;
    progressFrame_ = frame_;
    if (!r.completed && state == fmt::format("MISSION{}_COMPLETED_Continue", mission)) {
        r.completed = true;
        unpaidWin_ = mission;
        spdlog::info("AUTOPLAY: mission {} won in try {}", mission, r.tries);
    }
    if (state == "MISSION_UNIVERSAL_FAILED_Begin" || state == "MISSION_UNIVERSAL_FAILED_Continue") {
        if (!tryOver_)
            spdlog::info("AUTOPLAY: mission {} lost in try {}", mission, r.tries);
        tryOver_ = true;
    }
    if (state == "MISSION10_TITRI_Continue") {
        readPay(mission);
        unpaidWin_ = 0;
        credits_ = true;
        done_ = true;
        spdlog::info("AUTOPLAY: the credits are on; the campaign is over");
    }
}

void Autoplayer::retirePlayer() {
    if (player_)
        record(playerMission_).turns += player_->turns();
    player_.reset();
    playerMission_ = 0;
}

void Autoplayer::endBattle() {
    if (battleMission_ == 0)
        return;
    record(battleMission_).gameSeconds += battleTime_;
    battleMission_ = 0;
    battleTime_ = 0;
    // The scene that follows a win is the first without the win's panel: its pay is all in.
    unpaidWin_ = 0;
}

void Autoplayer::giveUp(const std::string& why) {
    if (done_)
        return;
    spdlog::error("AUTOPLAY: giving up: {}", why);
    gaveUp_ = why;
    done_ = true;
}

void Autoplayer::unstick(const Eyes& eyes) {
    if (hands_.busy()) {
        progressFrame_ = frame_;
        // Only an event waiting for its moment goes stale; one feeding its input (a long follow) does not.
        const nlohmann::json waiting = script_.running() ? nlohmann::json::array() : script_.pending();
        const int front = waiting.empty() ? 0 : waiting.front().value("line", 0);
        if (front != staleLine_) {
            staleLine_ = front;
            staleFrame_ = frame_;
        } else if (front != 0 && frame_ - staleFrame_ > kStaleFrames) {
            spdlog::warn("AUTOPLAY: {} never came due; dropped", waiting.front().value("event", ""));
            hands_.letGo(eyes.engine());
            staleLine_ = 0;
        }
        return;
    }
    if (frame_ - progressFrame_ <= kStuckFrames)
        return;
    progressFrame_ = frame_;
    const std::string where = fmt::format("scene {}, state '{}'", eyes.scene(), eyes.state());
    if (eyes.scene() == kBattleScene && !restarting_ && eyes.buttonShown("openLevelMenu")) {
        spdlog::warn("AUTOPLAY: nothing has moved for {} s in {}; restarting the mission",
                     kStuckFrames / kFramesPerSecond, where);
        restarting_ = true;
        tryOver_ = true;
        press(eyes, "openLevelMenu");
    } else
        giveUp(fmt::format("nothing has moved for {} s in {}", kStuckFrames / kFramesPerSecond, where));
}

Autoplayer::Press Autoplayer::press(const Eyes& eyes, const std::string& operation) {
    if (!eyes.buttonShown(operation))
        return Press::NotShown;
    if (operation == lastPress_ && frame_ - lastPressFrame_ < kRepressFrames)
        return Press::JustPressed;
    lastPress_ = operation;
    lastPressFrame_ = frame_;
    hands_.button(operation);
    return Press::Pressed;
}

void Autoplayer::decide(const Eyes& eyes) {
    playerInput_ = false;
    if (messages(eyes) || menus(eyes) || eyes.scene() != kBattleScene)
        return;
    if (shop(eyes) || briefing(eyes))
        return;
    if (player_ && player_->play(eyes, hands_)) {
        playerInput_ = true;
        return;
    }
    endPanels(eyes);
}

bool Autoplayer::messages(const Eyes& eyes) {
    // An advert fills the screen: a rewarded one is watched to the end for its reward, any other
    // closed at once.
    if (const ObjectRef card = eyes.find(services::kAdvertCardName)) {
        if (card.get() == advertSeen_.get())
            return true;
        advertSeen_ = card;
        const std::string title = eyes.label("AdvertCardNetwork");
        const bool rewarded =
            title.find("rewarded") != std::string::npos || title.find("вознаграждением") != std::string::npos;
        hands_.advert(rewarded ? "watch" : "close");
        return true;
    }
    // Panels that come by themselves (one at a time): take what they give and go on.
    static const std::array<const char*, 7> kGoOn{
        "closePanelShowRewardedMoney", "closePanelNoInternet",   "showNewRankPanel", "closeNewRankPromt",
        "ClosePanelGiftMoney100",      "closePanelBonusMission", "closeQuitConfirm"};
    for (const char* op : kGoOn)
        if (press(eyes, op) != Press::NotShown)
            return true;
    if (restarting_ && press(eyes, "ReastartMission") != Press::NotShown)
        return true;
    if (press(eyes, "closeLevelMenu") != Press::NotShown)
        return true;
    // Out of ammunition: to the shop when it has what the mission needs, else on without.
    if (eyes.buttonShown("closePanelNoAmmo")) {
        const Ammo needs = player_ ? player_->needs() : Ammo{};
        const bool buy =
            nextPurchase(needs, ownedAmmo(eyes), eyes.stored(progression::kPlayerMoney), {}, {}).has_value();
        if (buy) {
            bought_ = {};
            refused_ = {};
        }
        press(eyes, buy ? "openShopFromNoAmmo" : "closePanelNoAmmo");
        return true;
    }
    return false;
}

bool Autoplayer::menus(const Eyes& eyes) {
    if (eyes.scene() == "Intro")
        return press(eyes, "firstPlay") != Press::NotShown || press(eyes, "continueGame") != Press::NotShown;
    if (eyes.scene() == "Prelude")
        for (const char* page : {"showImagePart2", "showImagePart3", "BeginScene1"})
            if (press(eyes, page) != Press::NotShown)
                return true;
    return false;
}

bool Autoplayer::shop(const Eyes& eyes) {
    if (!eyes.buttonShown("closeShop"))
        return false;
    if (press(eyes, "buyAmmoComplete") != Press::NotShown)
        return true;
    if (eyes.buttonShown("closePanelNoMoney")) {
        // The shop's price was more than the money after all: that good is not bought this visit.
        if (lastGood_)
            refused_[static_cast<std::size_t>(*lastGood_)] = true;
        press(eyes, "closePanelNoMoney");
        return true;
    }
    const Ammo needs = player_ ? player_->needs() : Ammo{};
    if (const auto good =
            nextPurchase(needs, ownedAmmo(eyes), eyes.stored(progression::kPlayerMoney), bought_, refused_)) {
        if (press(eyes, inShop(*good).prompt) == Press::Pressed) {
            ++bought_[static_cast<std::size_t>(*good)];
            lastGood_ = good;
        }
        return true;
    }
    shopDone_ = true;
    press(eyes, "closeShop");
    return true;
}

bool Autoplayer::briefing(const Eyes& eyes) {
    const std::string state = eyes.state();
    const int n = battleMission_;
    if (!state.starts_with("INTRO_MISSION") || !state.ends_with("_Continue"))
        return false;
    // A briefing of two pages: the next page first.
    if (press(eyes, fmt::format("showPanelMission{}Info2", n)) != Press::NotShown)
        return true;
    const std::string start =
        n == 4 ? "setState_INTRO_MISSION4_WAVE1_End" : fmt::format("setState_INTRO_MISSION{}_End", n);
    if (!eyes.buttonShown(start))
        return false;
    // Before the first move: what the mission needs, bought as far as the money goes.
    if (!shopDone_) {
        const Ammo needs = player_ ? player_->needs() : Ammo{};
        if (nextPurchase(needs, ownedAmmo(eyes), eyes.stored(progression::kPlayerMoney), {}, {}) &&
            eyes.buttonShown("goToShop")) {
            bought_ = {};
            refused_ = {};
            lastGood_.reset();
            press(eyes, "goToShop");
            return true;
        }
        shopDone_ = true;
    }
    press(eyes, start);
    return true;
}

bool Autoplayer::endPanels(const Eyes& eyes) {
    const std::string state = eyes.state();
    const int n = battleMission_;
    if (state == fmt::format("MISSION{}_COMPLETED_Continue", n))
        return press(eyes, fmt::format("setGameState_MISSION{}_COMPLETED_End", n)) != Press::NotShown;
    if (state == "MISSION_UNIVERSAL_FAILED_Continue")
        return press(eyes, "setState_MISSION_UNIVERSAL_FAILED_End") != Press::NotShown;
    return false;
}

nlohmann::json Autoplayer::report() const {
    nlohmann::json missions = nlohmann::json::array();
    for (const auto& [mission, kept] : records_) {
        MissionRecord r = kept;
        if (mission == battleMission_) // the battle still in play
            r.gameSeconds += battleTime_;
        if (player_ && mission == playerMission_)
            r.turns += player_->turns();
        missions.push_back(r.toJson());
    }
    return {{"missions", missions}, {"credits", credits_}, {"gaveUp", gaveUp_}};
}

} // namespace autoplay
