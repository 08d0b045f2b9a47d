/*
 * Writes groups of related keys into the settings store so that they stay consistent. The table
 * kStoredKeys drives both the fresh game and the repair of single keys through one helper, which
 * sets values but leaves saving to its caller. Mission completion instead opens a batch, lets the
 * reward callback write inside it and commits the progress along with it.
 */
#include "progression/StoredState.h"

#include "platform/store/SettingsStore.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

namespace progression {

// Missions count from 1 and the array from 0: mission 1 reads index 0, mission 10 index 9.
std::string_view missionRewardKey(int mission) {
    if (mission < 1 || mission > kMissionCount) {
        spdlog::warn("PROGRESSION: no reward key for mission {}", mission);
        return {};
    }
    return kMissionRewardKeys[static_cast<std::size_t>(mission - 1)];
}

namespace {

void writeFresh(platform::SettingsStore& store, const StoredKey& k, const platform::LocalDateTime& today,
                bool russianOrBelarusian) {
    switch (k.fresh) {
    case FreshValue::Integer:
        store.setInt(k.key, k.freshInteger);
        break;
    case FreshValue::Today:
        store.setString(k.key, dateText(today));
        break;
    case FreshValue::RankTitle:
        // English first, then the Russian title over it on a Russian or Belarusian device.
        store.setString(k.key, kFreshRankEnglish);
        if (russianOrBelarusian)
            store.setString(k.key, kFreshRankRussian);
        break;
    // Leaves whatever the store holds under the key untouched.
    case FreshValue::NotWritten:
        break;
    }
}

} // namespace

void writeFreshGame(platform::SettingsStore& store, const platform::LocalDateTime& today,
                    bool russianOrBelarusian) {
    for (const StoredKey& k : kStoredKeys)
        writeFresh(store, k, today, russianOrBelarusian);
    store.save();
}

void restoreFreshValues(platform::SettingsStore& store, std::span<const std::string> keys,
                        const platform::LocalDateTime& today, bool russianOrBelarusian) {
    if (keys.empty())
        return;
    for (const std::string& key : keys) {
        const auto* k = std::find_if(kStoredKeys.begin(), kStoredKeys.end(),
                                     [&](const StoredKey& row) { return row.key == key; });
        // Skips a key outside the table and the two volume keys alike; the remaining keys are
        // still restored.
        if (k == kStoredKeys.end() || k->fresh == FreshValue::NotWritten) {
            spdlog::warn("PROGRESSION: the stored '{}' was unreadable and stays absent", key);
            continue;
        }
        writeFresh(store, *k, today, russianOrBelarusian);
        spdlog::warn("PROGRESSION: the stored '{}' was unreadable; it starts again from its fresh value",
                     key);
    }
    store.save();
}

bool completeMission(platform::SettingsStore& store, int mission, bool bonusEarned,
                     const std::function<void()>& payReward) {
    if (mission < 1 || mission > kMissionCount) {
        spdlog::warn("PROGRESSION: mission {} cannot be completed", mission);
        return false;
    }
    // Opened before payReward runs, so that the awards it stores join the same transaction as the
    // progress below.
    platform::SettingsStore::Batch batch(store);
    if (payReward)
        payReward();
    if (mission == kMissionCount) {
        // The last mission's bonus is always granted; "currentMission" already holds 10 since
        // mission 9 was completed, and there is nothing further to unlock.
        store.setInt(kMissionRewardKeys.back(), 1);
        return batch.commit();
    }
    // Writes 1 or nothing, so a replay without the bonus leaves an earlier 1 standing.
    if (bonusEarned)
        store.setInt(missionRewardKey(mission), 1);
    // Replaying mission 3 with 7 unlocked sets the current mission to 4 and keeps 7; completing
    // mission 7 then raises both to 8.
    store.setInt(kCurrentMission, mission + 1);
    if (store.getInt(kUnlockedMissions) < mission + 1)
        store.setInt(kUnlockedMissions, mission + 1);
    return batch.commit();
}

std::string dateText(const platform::LocalDateTime& date) {
    return date.isoDate();
}

std::optional<platform::LocalDateTime> parseDateText(const std::string& text) {
    // Only the bare date: a text with a time of day was not written by dateText.
    constexpr std::size_t kDateTextLength = 10; // "YYYY-MM-DD"
    // Checks the length alone (4 + 1 + 2 + 1 + 2 characters); whether those ten form a date is
    // left to parse.
    if (text.size() != kDateTextLength)
        return std::nullopt;
    return platform::LocalDateTime::parse(text);
}

bool isRussianOrBelarusian(std::string_view languageCode) {
    // Unequal lengths make std::equal false, so "RU" matches but "ru-RU" does not. Just the
    // device's letters are lowered, so the codes passed in must be lower case; the cast keeps
    // tolower defined for negative char values.
    const auto is = [&](std::string_view code) {
        return std::equal(languageCode.begin(), languageCode.end(), code.begin(), code.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    return is("ru") || is("be");
}

} // namespace progression
