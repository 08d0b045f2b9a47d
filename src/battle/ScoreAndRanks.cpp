// Score, money and the rank title: every award and charge of the battle goes through addPlayerScore
// and addPlayerMoney, which store the value at once and pulse its label. A score change looks the
// title up again three seconds later and announces a change with a prompt that freezes the game.

#include "battle/Scene1Manager.h"

#include "platform/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/PunchScale.h"
#include "progression/Ranks.h"
#include "progression/StoredState.h"

#include <algorithm>
#include <limits>
#include <spdlog/spdlog.h>
#include <string>

namespace battle {

namespace {

constexpr const char* kRankCheckOperation = "checkNewRankWithDelay";

// The label pulse: a big, short punch that tells the player the number just changed.
constexpr glm::vec3 kPulseStrength{1.0f}; // added to the scale at the first peak
constexpr float kPulseSeconds = 0.5f;     // game seconds
constexpr int kPulseVibrato = 10;         // swings after the first
constexpr float kPulseElasticity = 1.0f;  // swings below the start as far as above

// The rank prompt addresses the player by the title they held until now.
constexpr const char* kRankMessageRussian = "! Внимание! Вам поступило важное сообщение от штаба";
constexpr const char* kRankMessageEnglish =
    "! Attention! You have received an important message from Headquarters";

// Score and money are ints in the store; a sum past the range stops at its end instead of wrapping.
int clampToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// New text, then the punch restarted from the label's resting scale.
void pulseLabel(platform::Text& label, int value) {
    label.text = std::to_string(value);
    platform::punchScale(label.object(), kPulseStrength, kPulseSeconds, kPulseVibrato, kPulseElasticity);
}

void storeAndSave(platform::Engine& engine, std::string_view key, int value, const char* operation) {
    if (platform::SettingsStore* store = engine.store()) {
        store->setInt(key, value);
        store->save();
    } else
        spdlog::error("DIRECTOR: {}: no settings store; {} is not kept", operation, key);
}

} // namespace

void Scene1Manager::reflectScoreAndRanks(platform::TypeBuilder<Scene1Manager>& t) {
    t.op(kRankCheckOperation, &Scene1Manager::checkNewRankWithDelay);
    t.op("closeNewRankPromt", &Scene1Manager::closeNewRankPromt);
}

void Scene1Manager::addPlayerScore(int scoreToAdd) {
    inventoryPlayerScore = clampToInt(static_cast<long long>(inventoryPlayerScore) + scoreToAdd);
    // A scene without the score label still counts and stores the score.
    if (playerScoreText)
        pulseLabel(*playerScoreText, inventoryPlayerScore);
    storeAndSave(engine(), progression::kPlayerScore, inventoryPlayerScore, "addPlayerScore");
    // Each change schedules its own check; the ones after the first change find nothing to do.
    invoke(kRankCheckOperation, kRankCheckDelay);
}

void Scene1Manager::addPlayerMoney(int moneyToAdd) {
    // A charge larger than the balance empties it.
    inventoryPlayerMoney =
        clampToInt(std::max(0LL, static_cast<long long>(inventoryPlayerMoney) + moneyToAdd));
    if (playerMoneyText)
        pulseLabel(*playerMoneyText, inventoryPlayerMoney);
    else
        spdlog::warn("DIRECTOR: addPlayerMoney: playerMoneyText is not set");
    storeAndSave(engine(), progression::kPlayerMoney, inventoryPlayerMoney, "addPlayerMoney");
}

std::string Scene1Manager::getRank(int i) const {
    return std::string(progression::getRank(i, gameLanguage));
}

void Scene1Manager::checkNewRankWithDelay() {
    const std::string rank = getRank(inventoryPlayerScore);
    // By text: a title stored in the other language (or lost) counts as a change too.
    if (rank == inventoryPlayerRank)
        return;
    if (textNewRankPromtMessage)
        textNewRankPromtMessage->text =
            inventoryPlayerRank +
            (gameLanguage == GameLanguage::ENG ? kRankMessageEnglish : kRankMessageRussian);
    if (panelShowNewRankPromt)
        panelShowNewRankPromt->setActive(true);
    else
        spdlog::warn("DIRECTOR: checkNewRankWithDelay: panelShowNewRankPromt is not set");
    inventoryPlayerRank = rank;
    if (playerNewRankText)
        playerNewRankText->text = rank;
    if (platform::SettingsStore* store = engine().store()) {
        store->setString(progression::kPlayerRank, rank);
        store->save();
    } else
        spdlog::error("DIRECTOR: checkNewRankWithDelay: no settings store; the rank is not kept");
    // The credits after the last mission keep running under the prompt.
    if (gameStatus != GameStatus::MISSION10_TITRI_Continue)
        pauseFullGame();
}

void Scene1Manager::closeNewRankPromt() {
    if (panelShowNewRankPromt)
        panelShowNewRankPromt->setActive(false);
    unpauseFullGame();
}

} // namespace battle
