// Parsed files kept across loads: the same document while the file is unchanged, a fresh parse as
// soon as its size or modification time changes, and nothing kept for a file that fails.

#include "platform/content/DocumentCache.h"
#include "support/TestWorld.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using platform::DocumentCache;
using platform::LoadError;
using testing_support::TempDir;

// The stream is a temporary, so it is flushed and closed at the end of the statement; the size and
// time on disk are settled before the caller goes on.
void write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

TEST(DocumentCacheTest, KeepsTheParsedFileUntilItChanges) {
    TempDir dir;
    const auto file = dir.path() / "scenes/S.json";
    write(file, R"({"scene": "S", "v": 1})");
    DocumentCache cache(dir.path());
    std::vector<LoadError> errors;
    // Starts as the opposite of what is expected, so the check below shows that read() itself sets
    // it.
    bool missing = true;

    const auto first = cache.read("scenes/S.json", errors, missing);
    ASSERT_TRUE(first);
    EXPECT_FALSE(missing);
    EXPECT_EQ(cache.read("scenes/S.json", errors, missing), first) << "unchanged: not parsed again";

    // Each kind of edit is seen: another size, or the same size written later.
    struct Edit {
        const char* what;
        const char* text;
        bool touchLater;
        int expected;
    };
    // The first text is one character longer than the original. The second is exactly as long as
    // the first, so only the modification time can tell them apart.
    const Edit edits[] = {
        {"longer", R"({"scene": "S", "v": 22})", false, 22},
        {"same size, later", R"({"scene": "S", "v": 33})", true, 33},
    };
    auto previous = first;
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        // Read before the write and then moved on by a full second, so the new time differs even
        // where the file system's clock is too coarse to separate two quick writes.
        const auto before = std::filesystem::last_write_time(file);
        write(file, e.text);
        if (e.touchLater)
            std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
        const auto now = cache.read("scenes/S.json", errors, missing);
        ASSERT_TRUE(now);
        // previous still holds the old document, so its address cannot be reused and different
        // pointers do mean a fresh parse.
        EXPECT_NE(now, previous);
        EXPECT_EQ(now->root["v"], e.expected);
        previous = now;
    }
    EXPECT_TRUE(errors.empty());
    // now ended with the loop body, and first holds only the oldest document, so neither adds to
    // this count.
    EXPECT_EQ(previous.use_count(), 2) << "the cache and this test hold it; the old ones are gone";

    std::filesystem::remove(file);
    EXPECT_FALSE(cache.read("scenes/S.json", errors, missing));
    EXPECT_TRUE(missing);
    EXPECT_EQ(cache.size(), 0u);
}

TEST(DocumentCacheTest, AFileThatFailsIsReportedOnEveryReadUntilMended) {
    TempDir dir;
    write(dir.path() / "prefabs/P.json", R"({"prefab": "P",)");
    DocumentCache cache(dir.path());
    bool missing = false;
    for (int i = 0; i < 2; ++i) {
        // A new list each round: exactly one error in the second round shows that the failure is
        // reported again and not just left over.
        std::vector<LoadError> errors;
        EXPECT_FALSE(cache.read("prefabs/P.json", errors, missing));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "prefabs/P.json");
        EXPECT_NE(errors[0].message.find("malformed JSON"), std::string::npos) << errors[0].message;
    }
    EXPECT_EQ(cache.size(), 0u);
    // The closing brace takes the place of the trailing comma, so the mended file has the same
    // size as the broken one.
    write(dir.path() / "prefabs/P.json", R"({"prefab": "P"})");
    std::vector<LoadError> errors;
    EXPECT_TRUE(cache.read("prefabs/P.json", errors, missing));
    EXPECT_TRUE(errors.empty());
}

} // namespace
