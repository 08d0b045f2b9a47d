#pragma once
// A data folder whose settings store already holds some keys: what a player brings into the run
// (ammunition, score, a rank, the missions open). For tests that run the real binary on it.

#include "platform/store/SettingsStore.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct StoredKeys {
    std::vector<std::pair<std::string, int>> numbers;
    std::vector<std::pair<std::string, std::string>> texts;
};

// Creates `data` and saves the keys into its store; false, with a test failure, when the store
// cannot be opened or saved.
inline bool seedStore(const std::filesystem::path& data, const StoredKeys& keys) {
    std::filesystem::create_directories(data);
    platform::SettingsStore::OpenResult result{};
    std::string message;
    auto store = platform::SettingsStore::open(data, result, message);
    if (!store) {
        ADD_FAILURE() << message;
        return false;
    }
    for (const auto& [key, value] : keys.numbers)
        store->setInt(key, value);
    for (const auto& [key, value] : keys.texts)
        store->setString(key, value);
    const bool saved = store->save();
    EXPECT_TRUE(saved) << "the seeded store of " << data;
    return saved;
}

} // namespace testing_support
