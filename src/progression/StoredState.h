#pragma once
// Every key the game keeps in the settings store, and the rules that write several keys at once: the
// fresh game, mission progress and the text form of dates. All progress lives in the store and is
// saved at every change, so a scene reload (after every mission) loses nothing.

#include "platform/Device.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class SettingsStore;
}

namespace progression {

inline constexpr std::string_view kCurrentMission = "currentMission";
inline constexpr std::string_view kPlayerBullets = "playerBullets";
inline constexpr std::string_view kPlayerCommonBombs = "playerCommonBombs";
inline constexpr std::string_view kPlayerTesla = "playerTesla";
inline constexpr std::string_view kPlayerTeplo = "playerTeplo";
inline constexpr std::string_view kPlayerScore = "playerScore";
inline constexpr std::string_view kPlayerMoney = "playerMoney";
inline constexpr std::string_view kLastDatePlayed = "lastDatePlayed";
inline constexpr std::string_view kPlayerRank = "playerRank";
inline constexpr std::string_view kUnlockedMissions = "unlockedMissions";
inline constexpr std::string_view kMusicVolume = "musicVolume";
inline constexpr std::string_view kSoundsVolume = "soundsVolume";

inline constexpr int kMissionCount = 10;
inline constexpr std::array<std::string_view, kMissionCount> kMissionRewardKeys{
    "mission1Reward", "mission2Reward", "mission3Reward", "mission4Reward", "mission5Reward",
    "mission6Reward", "mission7Reward", "mission8Reward", "mission9Reward", "mission10Reward"};

// "mission<N>Reward" for N = 1..10; "" (and one log line) for any other N.
std::string_view missionRewardKey(int mission);

// The rank title a fresh game starts with. The stored title stays in the language it was written in.
inline constexpr std::string_view kFreshRankEnglish = "Rookie";
inline constexpr std::string_view kFreshRankRussian = "Новобранец";

// What a key holds. Nothing tests for a key's presence: an absent key reads as 0 or "".
enum class StoredKind { Integer, Text };

// What the fresh-game set writes into a key.
enum class FreshValue {
    Integer,   // the row's freshInteger
    Today,     // today's date as dateText
    RankTitle, // kFreshRankEnglish, then kFreshRankRussian on a Russian or Belarusian device
    NotWritten // kept out of the set: a new game leaves it absent
};

struct StoredKey {
    std::string_view key; // the literal in the store
    StoredKind kind;      // integer or text
    FreshValue fresh;     // what a fresh game writes
    int freshInteger;     // the value for FreshValue::Integer
};

// Every key the game stores, in the order the fresh-game set writes them.
inline constexpr std::array<StoredKey, 22> kStoredKeys{{
    {kCurrentMission, StoredKind::Integer, FreshValue::Integer, 1},    // mission played next; 0: never
    {kPlayerBullets, StoredKind::Integer, FreshValue::Integer, 5},     // machine-gun bullets owned
    {kPlayerCommonBombs, StoredKind::Integer, FreshValue::Integer, 2}, // common bombs owned
    {kPlayerTesla, StoredKind::Integer, FreshValue::Integer, 0},       // lightning charges owned
    {kPlayerTeplo, StoredKind::Integer, FreshValue::Integer, 0},       // heat traps owned
    {kPlayerScore, StoredKind::Integer, FreshValue::Integer, 0},       // score, may be negative
    {kPlayerMoney, StoredKind::Integer, FreshValue::Integer, 0},       // money, never below 0
    {kLastDatePlayed, StoredKind::Text, FreshValue::Today, 0},         // date of the last battle start
    {kPlayerRank, StoredKind::Text, FreshValue::RankTitle, 0},         // rank title, as written
    {kUnlockedMissions, StoredKind::Integer, FreshValue::Integer, 1},  // highest mission offered, 1..10
    // 1 once mission N's bonus was earned, else 0
    {kMissionRewardKeys[0], StoredKind::Integer, FreshValue::Integer, 0},
    {kMissionRewardKeys[1], StoredKind::Integer, FreshValue::Integer, 0},
    {kMissionRewardKeys[2], StoredKind::Integer, FreshValue::Integer, 0},
    {kMissionRewardKeys[3], StoredKind::Integer, FreshValue::Integer, 0},
    {kMissionRewardKeys[4], StoredKind::Integer, FreshValue::Integer, 0},
    {kMissionRewardKeys[5], StoredKind::Integer, FreshValue::Integer, 0},
    {kMissionRewardKeys[6], StoredKind::Integer, FreshValue::Integer, 0},
    {kMissionRewardKeys[7], StoredKind::Integer, FreshValue::Integer, 0},
    {kMissionRewardKeys[8], StoredKind::Integer, FreshValue::Integer, 0},
    {kMissionRewardKeys[9], StoredKind::Integer, FreshValue::Integer, 0},
    {kMusicVolume, StoredKind::Integer, FreshValue::NotWritten, 0},  // music slider, mixer "MyVolume" units
    {kSoundsVolume, StoredKind::Integer, FreshValue::NotWritten, 0}, // sounds slider, same units
}};

// Writes the fresh-game set (every key of kStoredKeys except the volumes) in table order, then saves
// once. A new game deletes all keys first, so the volumes then read 0 until saved again.
void writeFreshGame(platform::SettingsStore& store, const platform::LocalDateTime& today,
                    bool russianOrBelarusian);

// Mission n's completion, stored as one transaction: payReward (the score and money awards, which
// store as they go) runs inside one store batch with the progress, so a kill or a failed write leaves
// the mission before or the mission after, never a reward paid without the mission advanced. For
// n = 1..9: the reward key goes to 1 when the bonus was earned (an earned 1 is never taken back),
// "currentMission" becomes n + 1 (also on a replay), "unlockedMissions" rises to n + 1 if it was
// lower. For n = 10: "mission10Reward" = 1 and nothing else. Any other n logs and changes nothing.
// Returns whether the save went through (a failed one stays pending in the store).
bool completeMission(platform::SettingsStore& store, int mission, bool bonusEarned,
                     const std::function<void()>& payReward = {});

// Writes the fresh-game value of each of these keys (whose stored rows could not be read) with a
// warning naming it, and saves; a key the fresh game does not write stays absent.
void restoreFreshValues(platform::SettingsStore& store, std::span<const std::string> keys,
                        const platform::LocalDateTime& today, bool russianOrBelarusian);

// The stored text of a date: "YYYY-MM-DD", the time of day dropped.
std::string dateText(const platform::LocalDateTime& date);
// The date a stored "YYYY-MM-DD" names, at 00:00:00; nothing for any other text (a time of day
// included).
std::optional<platform::LocalDateTime> parseDateText(const std::string& text);

// True for the language codes "ru" and "be" in any case: these devices get Russian texts and titles.
bool isRussianOrBelarusian(std::string_view languageCode);

} // namespace progression
