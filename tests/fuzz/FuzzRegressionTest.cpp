// Inputs that once crashed a fuzz target (or broke what it checks: one short line per message, no
// exception) are kept in tests/data/fuzz/<target>/ and replayed here through the same entries.

#include "FuzzChecks.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

using Entry = std::string (*)(const std::uint8_t*, std::size_t);

TEST(FuzzRegressionTest, EveryKeptInputIsHandledSoundly) {
    const std::map<std::string, Entry> entries{{"input_script", fuzzing::inputScriptOnce},
                                               {"content", fuzzing::contentOnce}};
    std::size_t replayed = 0;
    for (const auto& folder : fs::directory_iterator(fs::path(SKYTURN_TEST_DATA_DIR) / "fuzz")) {
        const auto entry = entries.find(folder.path().filename().string());
        ASSERT_NE(entry, entries.end()) << "no fuzz target for " << folder.path();
        for (const auto& file : fs::directory_iterator(folder.path())) {
            std::ifstream in(file.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(entry->second(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
                << entry->first << "/" << file.path().filename().string();
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u);
}

} // namespace
