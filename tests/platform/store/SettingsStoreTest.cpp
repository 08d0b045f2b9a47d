/*
 * Tests a persistent key/value settings store through its public interface, with real SQLite files
 * in a scratch directory that the fixture makes for each of its tests. The fixture's open() checks
 * the result code and keeps the message, so a test that expects a recovery or a refusal passes
 * that result in. Raw SQLite connections build foreign, damaged or locked files beside the store,
 * and child processes cover locking and sudden death. An open store holds its data directory
 * exclusively, so a test must end the store's scope or reset its pointer before it opens the same
 * directory again.
 */
#include "platform/store/SettingsStore.h"
#include "platform/Log.h"
#include "support/FaultyVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::SettingsStore;
using OpenResult = SettingsStore::OpenResult;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the trailing X characters in place, so the template has to be a
        // writable string and is read back as the real directory name afterwards.
        std::string templ = (fs::temp_directory_path() / "skyturn-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root_ = templ;
        dir_ = root_ / "data" / "nested"; // open() must create missing parents
    }
    // Runs after the test body has returned, so stores held in its locals are already destroyed
    // when their files go.
    void TearDown() override { fs::remove_all(root_); }

    // Checks the result without stopping the test, and returns a null pointer when the store
    // refused to open. Callers that go on to use the store therefore assert on the pointer first.
    std::unique_ptr<SettingsStore> open(OpenResult expected = OpenResult::Ok) {
        OpenResult result{};
        std::string message;
        auto store = SettingsStore::open(dir_, result, message);
        EXPECT_EQ(result, expected) << message;
        lastMessage_ = message;
        return store;
    }
    fs::path dbPath() const { return dir_ / "settings.db"; }

    fs::path root_;
    fs::path dir_;
    // Overwritten by each call of the fixture's open(), so a test has to check the message before
    // it opens again.
    std::string lastMessage_;
};

// A file that is missing or can't be opened reads as an empty string rather than an error. Binary
// mode keeps the bytes exact for the comparisons of databases.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file and takes its length from the view, so zero bytes are written too. The
// parent directory must exist, because a stream does not create it.
void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a throwaway connection, for building foreign or damaged files. With keepWal the close
// skips the checkpoint, leaving committed data only in the -wal file.
void rawSql(const fs::path& path, const char* sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    if (keepWal)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // The message is copied, and the connection closed, before the assertion below: a failed
    // assertion returns at once and would otherwise leak both. It returns only from this helper,
    // so the calling test still runs on.
    const std::string what = err != nullptr ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << what;
}

// The level, the prefix and the text must all match in the same line; matches spread over several
// lines don't count.
bool loggedStoreError(const platform::LogCapture& log, std::string_view text) {
    for (const platform::LogLine& line : log.sink().lines())
        if (line.level == spdlog::level::err && line.text.starts_with("STORE: ") &&
            line.text.find(text) != std::string::npos)
            return true;
    return false;
}

// Ends in a semicolon so that tests can append their own statements. In the rows added by hand
// below, kind 0 goes with a number in ival and kind 1 with text in sval.
constexpr const char* kOurSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                                   " ival INTEGER, sval TEXT); PRAGMA user_version = 1;";

TEST_F(SettingsStoreTest, ValuesRoundTripAcrossReopen) {
    const std::string russian = "Пилот: Иван Кожедуб, «Ла-7»";
    {
        // The inner scope destroys this store before the second open; while it lives, that open
        // would be refused.
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->keys().empty());
        store->setInt("zero", 0);
        store->setInt("min", INT_MIN);
        store->setInt("max", INT_MAX);
        store->setString("empty", "");
        store->setString("name", russian);
        store->setString("позывной", "Сокол");
        // The explicit length carries the text past its zero byte; built from the bare literal,
        // the view would end after "a".
        store->setString("nul", std::string_view("a\0b", 3));
        // Setting a key again with the other type must replace both value and type. It is done in
        // both directions, since a leftover of the old type could show up after the reload.
        store->setInt("becomesString", 5);
        store->setString("becomesString", "five");
        store->setString("becomesInt", "six");
        store->setInt("becomesInt", 6);
        store->setInt("deleted", 1);
        store->deleteKey("deleted");
        ASSERT_TRUE(store->save());
        EXPECT_FALSE(store->hasUnsavedChanges());
    }
    auto store = open();
    ASSERT_TRUE(store);
    const SettingsStore::Snapshot expected = {
        {"zero", 0},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"empty", std::string()},
        {"name", russian},
        {"позывной", std::string("Сокол")},
        {"nul", std::string("a\0b", 3)},
        {"becomesString", std::string("five")},
        {"becomesInt", 6},
    };
    EXPECT_EQ(store->snapshot(), expected);
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"becomesInt", "becomesString", "empty", "max", "min",
                                                       "name", "nul", "zero", "позывной"}));

    // A key of the other type reads as absent, but still exists.
    EXPECT_EQ(store->getInt("name", -7), -7);
    EXPECT_EQ(store->getString("max", "fallback"), "fallback");
    EXPECT_EQ(store->getInt("missing", 42), 42);
    EXPECT_EQ(store->getString("missing", "dflt"), "dflt");
    EXPECT_TRUE(store->hasKey("name"));
    EXPECT_FALSE(store->hasKey("deleted"));
}

TEST_F(SettingsStoreTest, DeleteAllClearsTheFileButKeepsLaterSets) {
    {
        auto store = open();
        store->setInt("a", 1);
        store->setString("b", "x");
        ASSERT_TRUE(store->save());
        // The rows of a and b are already in the file, so the next save has to remove them and
        // still write the key set after the wipe.
        store->deleteAll();
        store->setInt("after", 2);
        ASSERT_TRUE(store->save());
    }
    {
        auto store = open();
        EXPECT_EQ(store->snapshot(), (SettingsStore::Snapshot{{"after", 2}}));
        // Here the wipe is the only pending change, so a save that looked just for keys to write
        // would leave the old row behind.
        store->deleteAll();
        ASSERT_TRUE(store->save());
    }
    EXPECT_TRUE(open()->keys().empty());
}

TEST_F(SettingsStoreTest, UnsavedChangesAreLostOnReopen) {
    {
        auto store = open();
        store->setInt("kept", 1);
        store->setString("alsoKept", "yes");
        ASSERT_TRUE(store->save());
        // One change of each sort is left pending, an overwrite, a delete and a new key, and
        // closing the store must drop all three.
        store->setInt("kept", 2);
        store->deleteKey("alsoKept");
        store->setInt("new", 3);
        EXPECT_TRUE(store->hasUnsavedChanges());
    }
    {
        auto store = open();
        EXPECT_EQ(store->snapshot(),
                  (SettingsStore::Snapshot{{"kept", 1}, {"alsoKept", std::string("yes")}}));
        store->deleteAll(); // dropped without a save as well
    }
    // Counts both saved keys again, which shows that the unsaved deleteAll() never reached the
    // file.
    EXPECT_EQ(open()->keys().size(), 2u);
}

// Random edits against a plain map; after every reopen the store must equal the map as of the last save.
TEST_F(SettingsStoreTest, MatchesReferenceModelAcrossSavesAndReopens) {
    // The fixed seed gives the same sequence of edits on each run, so the step number in a failure
    // message can be reproduced.
    std::mt19937 rng(1234);
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
    // live mirrors what the store should answer now, and saved what the file should hold. A save
    // copies live to saved; a reopen copies saved back to live.
    SettingsStore::Snapshot live, saved;
    auto store = open();
    for (int step = 0; step < 3000; ++step) {
        const std::string& key = names[rng() % names.size()];
        // The number of case labels sets the odds: of 12 draws, 3 set an integer, 3 set a string,
        // 2 delete a key, 1 wipes, 2 save and 1 reopens. Six shared key names make overwrites and
        // type changes frequent.
        switch (rng() % 12) {
        case 0:
        case 1:
        case 2: {
            const int value = static_cast<int>(rng() % 3); // small range: re-setting equal values is common
            store->setInt(key, value);
            live[key] = value;
            break;
        }
        case 3:
        case 4:
        case 5: {
            // Gives a string of length 0 or 1, so setting a value equal to the current one is
            // common here too.
            std::string value(rng() % 2, 's');
            store->setString(key, value);
            live[key] = value;
            break;
        }
        case 6:
        case 7:
            store->deleteKey(key);
            live.erase(key);
            break;
        case 8:
            store->deleteAll();
            live.clear();
            break;
        case 9:
        case 10:
            ASSERT_TRUE(store->save());
            saved = live;
            break;
        case 11:
            // The old store must be gone before the new one opens. Assigning straight from open()
            // would run the open while the old store still holds the directory.
            store.reset();
            store = open();
            ASSERT_TRUE(store);
            ASSERT_EQ(store->snapshot(), saved) << "after step " << step;
            live = saved;
            break;
        }
        ASSERT_EQ(store->snapshot(), live) << "after step " << step;
    }
}

TEST_F(SettingsStoreTest, KeysAndValuesAreDataNotSql) {
    const std::vector<std::string> nasty = {
        "x'); DROP TABLE prefs;--",
        "\"quoted\"",
        "it's",
        "%",
        "a%",
        "a_c",
        "abc",
        "",
        "semi;colon",
        "back\\slash",
    };
    {
        auto store = open();
        // Each key gets the next entry as its value and the last wraps round to the first, so the
        // awkward texts are tried both as keys and as values.
        for (std::size_t i = 0; i < nasty.size(); ++i)
            store->setString(nasty[i], nasty[(i + 1) % nasty.size()]);
        ASSERT_TRUE(store->save());
        // Deleting a wildcard-looking key must hit only that exact key.
        store->deleteKey("%");
        // Read as a LIKE pattern, the underscore would also match the b in "abc", and that key
        // would be missing from the comparison below.
        store->deleteKey("a_c");
        ASSERT_TRUE(store->save());
    }
    auto store = open();
    ASSERT_TRUE(store);
    SettingsStore::Snapshot expected;
    for (std::size_t i = 0; i < nasty.size(); ++i)
        if (nasty[i] != "%" && nasty[i] != "a_c")
            expected[nasty[i]] = nasty[(i + 1) % nasty.size()];
    EXPECT_EQ(store->snapshot(), expected);
}

// An outside writer holds the database lock, so the save fails; its changes must stay pending and go
// through on the next save.
TEST_F(SettingsStoreTest, FailedSaveKeepsChangesForRetry) {
    auto store = open();
    store->setInt("old", 1);
    store->setInt("gone", 1);
    ASSERT_TRUE(store->save());
    // The pending set holds an update, a delete and an insert, so the retry has to repeat all
    // three sorts of change.
    store->setInt("old", 2);
    store->deleteKey("gone");
    store->setString("new", "n");

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &blocker), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would wait for the first
    // write and block nobody.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    platform::LogCapture log;
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(loggedStoreError(log, dbPath().string()));
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_EQ(store->saveStatus().problem, SettingsStore::SaveProblem::Busy);
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    EXPECT_TRUE(store->save());
    EXPECT_FALSE(store->saveFailing());
    // Reopening proves that the retry reached the file: "gone" must be absent and "old" must be 2,
    // not merely so in memory.
    store.reset();
    EXPECT_EQ(open()->snapshot(), (SettingsStore::Snapshot{{"old", 2}, {"new", std::string("n")}}));
}

// The disk fills up in the middle of a game: every save fails and says why, the changes stay pending
// and apart from what the file holds, and the first save once there is room again writes them all.
TEST_F(SettingsStoreTest, AFullDiskKeepsChangesPendingAndLosesNothingOnceSpaceIsBack) {
    // Declared before the store, so it outlives it: locals are destroyed in reverse order.
    testing_support::FaultyVfs disk;
    auto store = open();
    store->setInt("playerMoney", 100);
    store->setInt("playerBullets", 5);
    ASSERT_TRUE(store->save());

    platform::LogCapture log;
    // Writes start to fail only now, after a good save, so the file has a known older state to
    // compare with.
    testing_support::FaultyVfs::failWrites(true);
    store->setInt("playerMoney", 300);
    store->deleteKey("playerBullets");
    store->setString("playerRank", "Soldier");
    EXPECT_FALSE(store->save());
    store->setInt("currentMission", 4); // the next change tries again, and fails again
    EXPECT_FALSE(store->save());
    const SettingsStore::SaveStatus& status = store->saveStatus();
    EXPECT_EQ(status.problem, SettingsStore::SaveProblem::DiskFull);
    EXPECT_EQ(status.failedSaves, 2);
    EXPECT_NE(status.detail.find("full"), std::string::npos) << status.detail;
    // Two saves have failed by now, yet the full message may appear only once; failedSaves carries
    // the count.
    EXPECT_EQ(log.count("STORE: saving " + dbPath().string() + " failed while"), 1u)
        << "one error, then counts";
    // stored() shows the last committed state, money 100 and bullets 5, while getInt() below
    // already answers with the pending 300.
    EXPECT_EQ(store->stored(), (SettingsStore::Snapshot{{"playerMoney", 100}, {"playerBullets", 5}}));
    // A deleted key counts as unsaved too: playerBullets is listed although it no longer has a
    // value in memory.
    EXPECT_EQ(store->unsavedKeys(),
              (std::vector<std::string>{"currentMission", "playerBullets", "playerMoney", "playerRank"}));
    EXPECT_EQ(store->getInt("playerMoney"), 300) << "the game goes on with its own values";

    testing_support::FaultyVfs::failWrites(false);
    // Raises the flag first, so that the check after the save can show that a success clears it.
    // Otherwise it might simply never have been set.
    store->markFailureTold();
    ASSERT_TRUE(store->save());
    EXPECT_FALSE(store->saveFailing());
    EXPECT_FALSE(store->saveStatus().told) << "a new failure is a new one to tell";
    EXPECT_TRUE(store->unsavedKeys().empty());
    store.reset();
    const SettingsStore::Snapshot expected = {
        {"playerMoney", 300}, {"playerRank", std::string("Soldier")}, {"currentMission", 4}};
    EXPECT_EQ(open()->snapshot(), expected);
}

// Saves inside a batch wait for its end, nested batches for the outermost; a kill before that end
// leaves the file as before the batch.
TEST_F(SettingsStoreTest, BatchHoldsEverySaveUntilItsEnd) {
    auto store = open();
    store->setInt("before", 1);
    ASSERT_TRUE(store->save());
    {
        SettingsStore::Batch outer(*store);
        store->setInt("a", 1);
        // Inside a batch save() reports success although nothing has been written yet, so true
        // here means only that the save is accepted for later.
        EXPECT_TRUE(store->save());
        {
            SettingsStore::Batch inner(*store);
            store->setInt("b", 2);
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(store->hasUnsavedChanges()) << "an inner batch's end saves nothing";
        EXPECT_EQ(store->stored(), (SettingsStore::Snapshot{{"before", 1}}));
        // The outermost commit writes a and b together; its return value is the one that reflects
        // a real save.
        EXPECT_TRUE(outer.commit());
        EXPECT_FALSE(store->hasUnsavedChanges());
    }
    {
        SettingsStore::Batch dropped(*store);
        store->setInt("c", 3);
        // The result is ignored because this save is only held back; the destructor at the end of
        // the block does the writing, and the reopen below finds c.
        store->save();
    } // commits on the way out
    store.reset();
    EXPECT_EQ(open()->snapshot(), (SettingsStore::Snapshot{{"before", 1}, {"a", 1}, {"b", 2}, {"c", 3}}));
}

// One unreadable row costs only its key: the others stay, the file as it was is copied aside once, and
// the bad rows are gone from it, so the next start finds a clean store.
TEST_F(SettingsStoreTest, BadRowsAreDroppedAndEveryOtherKeyStays) {
    fs::create_directories(dir_);
    // SQLite column types are only affinities, so an INTEGER column keeps 'three' as text, and
    // 9999999999 fits its 64-bit integers but not an int, whose maximum is 2147483647. Two of the
    // seven rows are good and five are bad, each in its own way.
    rawSql(dbPath(), (std::string(kOurSchema) +
                      "INSERT INTO prefs VALUES('playerMoney', 0, 250, NULL);"
                      "INSERT INTO prefs VALUES('playerRank', 1, NULL, 'Captain');"
                      "INSERT INTO prefs VALUES('currentMission', 0, NULL, 'three');" // integer row with text
                      "INSERT INTO prefs VALUES('playerScore', 0, 9999999999, NULL);" // out of int range
                      "INSERT INTO prefs VALUES('lastDatePlayed', 1, NULL, NULL);"    // text row with no text
                      "INSERT INTO prefs VALUES('musicVolume', 7, 1, NULL);"          // unknown kind
                      "INSERT INTO prefs VALUES(x'6b6579', 0, 1, NULL);")             // a key that is a blob
                         .c_str());
    // Read before the store opens, since that open already removes the bad rows. rawSql() has
    // closed its connection, so the file is complete.
    const std::string original = readFile(dbPath());

    platform::LogCapture log;
    {
        auto store = open(OpenResult::DroppedBadRows);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->snapshot(),
                  (SettingsStore::Snapshot{{"playerMoney", 250}, {"playerRank", std::string("Captain")}}));
        // The dropped keys are expected in the order in which their rows were inserted, not
        // sorted.
        EXPECT_EQ(store->droppedKeys(), (std::vector<std::string>{"currentMission", "playerScore",
                                                                  "lastDatePlayed", "musicVolume", "key"}));
        for (const char* key : {"currentMission", "playerScore", "lastDatePlayed", "musicVolume"})
            EXPECT_TRUE(log.contains(std::string("the row for key '") + key + "' is unreadable")) << key;
        EXPECT_FALSE(store->hasUnsavedChanges()) << "the rows were removed at open";
    }
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (std::regex_match(entry.path().filename().string(),
                             std::regex(R"(settings\.db\.bad-rows-\d{8}-\d{6})")))
            copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(readFile(copies[0]) == original) << "the copy is the file as it was found";
    // Must come before the next open, which replaces lastMessage_.
    EXPECT_NE(lastMessage_.find(copies[0].string()), std::string::npos) << lastMessage_;

    // The temporary store closes at the end of this statement, which is what lets the file count
    // below leave out the -wal file.
    EXPECT_EQ(open(OpenResult::Ok)->keys(), (std::vector<std::string>{"playerMoney", "playerRank"}));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 3u) << "settings.db, its lock and the one copy (the -wal goes at close)";
}

// A store of a later format is not ours to repair or replace: the open refuses, naming the file and
// both versions, and leaves every byte of it.
TEST_F(SettingsStoreTest, NewerFormatIsRefusedAndLeftByteForByte) {
    {
        auto store = open();
        store->setInt("currentMission", 7);
        ASSERT_TRUE(store->save());
    }
    // A newer game may also change the table's shape: that must not make the file look damaged.
    rawSql(dbPath(), "ALTER TABLE prefs ADD COLUMN extra TEXT; PRAGMA user_version = 2;");
    const std::string before = readFile(dbPath());
    std::vector<std::string> namesBefore;
    for (const auto& entry : fs::directory_iterator(dir_))
        namesBefore.push_back(entry.path().filename().string());
    std::sort(namesBefore.begin(), namesBefore.end());

    // The second attempt shows that a refusal leaves nothing behind that would change the next
    // answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(open(OpenResult::NewerVersion));
        EXPECT_NE(lastMessage_.find(dbPath().string()), std::string::npos) << lastMessage_;
        EXPECT_NE(lastMessage_.find("format version 2"), std::string::npos) << lastMessage_;
        EXPECT_NE(lastMessage_.find("format version 1"), std::string::npos) << lastMessage_;
    }
    EXPECT_TRUE(readFile(dbPath()) == before);
    std::vector<std::string> namesAfter;
    // Merely reading a database in WAL mode can create these two side files, so they are not
    // counted as a change to the directory.
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename() != "settings.db-shm" && entry.path().filename() != "settings.db-wal")
            namesAfter.push_back(entry.path().filename().string());
    std::sort(namesAfter.begin(), namesAfter.end());
    EXPECT_EQ(namesAfter, namesBefore) << "nothing moved aside or copied";
}

struct DamagedFile {
    // Also used as the test's name, so it must be unique among the cases and hold only characters
    // that GoogleTest accepts there.
    const char* name;
    // Called with the directory already made and no database in it. An assertion that fails inside
    // returns only from this function, and the test body goes on.
    std::function<void(const fs::path& db)> make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const DamagedFile& file, std::ostream* os) {
    *os << file.name;
}

class DamagedStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(dir_);
    GetParam().make(dbPath());
    const std::string original = readFile(dbPath());
    // Stays empty for the cases without a -wal file, and the comparison of the moved -wal is then
    // skipped.
    const std::string originalWal =
        fs::exists(dbPath().string() + "-wal") ? readFile(dbPath().string() + "-wal") : "";

    platform::LogCapture log;
    {
        auto store = open(OpenResult::RecoveredFromCorrupt);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->keys().empty());
        // Saving a value shows that the replacement store can be written, and gives the last open
        // something to find.
        store->setString("fresh", "ok");
        ASSERT_TRUE(store->save());
    }

    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (std::regex_match(entry.path().filename().string(),
                             std::regex(R"(settings\.db\.corrupt-\d{8}-\d{6})")))
            moved.push_back(entry.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(lastMessage_.find(moved[0].string()), std::string::npos) << lastMessage_;
    EXPECT_TRUE(loggedStoreError(log, moved[0].string()));
    // Compared as booleans: the bytes are binary and large.
    EXPECT_TRUE(readFile(moved[0]) == original) << "the damaged file must be moved untouched";
    if (!originalWal.empty()) {
        // SQLite finds a -wal file by the database's name, so it has to move under the matching
        // new name or the committed data in it would be cut off.
        EXPECT_TRUE(readFile(moved[0].string() + "-wal") == originalWal);
    }

    // The second open must be plain Ok: recovery happens once and leaves a store that needs no
    // further repair.
    auto store = open(OpenResult::Ok);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->snapshot(), (SettingsStore::Snapshot{{"fresh", std::string("ok")}}));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStoreTest,
    ::testing::Values(
        DamagedFile{"GarbageBytes",
                    [](const fs::path& db) {
                        std::string bytes(8192, '\0');
                        std::mt19937 rng(7);
                        for (char& c : bytes)
                            c = static_cast<char>(rng());
                        writeFile(db, bytes);
                    }},
        DamagedFile{"ShortText", [](const fs::path& db) { writeFile(db, "volume=7\nfullscreen=1\n"); }},
        DamagedFile{"GarbageWithWal",
                    [](const fs::path& db) {
                        writeFile(db, std::string(4096, 'G'));
                        writeFile(db.string() + "-wal", std::string(100, 'W'));
                    }},
        DamagedFile{
            "ForeignDatabase",
            [](const fs::path& db) {
                // A sound SQLite file that belongs to something else: the contents are readable,
                // so only its schema and version can give it away.
                rawSql(db,
                       "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
            }},
        DamagedFile{"ForeignDatabaseWithLiveWal",
                    [](const fs::path& db) {
                        rawSql(db,
                               "PRAGMA journal_mode = WAL; CREATE TABLE scores(name TEXT);"
                               "INSERT INTO scores VALUES('a');",
                               true);
                        // Guards the case itself: if the close had folded the -wal into the
                        // database, this would test the same thing as the plain foreign file.
                        ASSERT_TRUE(fs::file_size(db.string() + "-wal") > 0);
                    }},
        DamagedFile{"PrefsTableOfAnotherShape",
                    [](const fs::path& db) {
                        // The version matches but the columns don't, so a check of user_version
                        // alone would accept this file.
                        rawSql(db, "CREATE TABLE prefs(key TEXT, value TEXT); PRAGMA user_version = 1;");
                    }},
        DamagedFile{"OurSchemaPlusForeignTable",
                    [](const fs::path& db) {
                        rawSql(db, (std::string(kOurSchema) + "CREATE TABLE extra(x);").c_str());
                    }},
        DamagedFile{"OurTableWithoutAVersion",
                    [](const fs::path& db) {
                        rawSql(db, (std::string(kOurSchema) + "PRAGMA user_version = 0;").c_str());
                    }},
        DamagedFile{"ScribbledPage",
                    [](const fs::path& db) {
                        // A valid store whose table pages are overwritten: only the integrity check or
                        // the first read can tell.
                        std::string sql = std::string("PRAGMA page_size = 1024;") + kOurSchema + "BEGIN;";
                        // The values alone take 200 * 40 = 8000 bytes, so the file grows well past
                        // the four 1024-byte pages needed below.
                        for (int i = 0; i < 200; ++i)
                            sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 1, NULL, '" +
                                   std::string(40, 'v') + "');";
                        rawSql(db, (sql + "COMMIT;").c_str());
                        std::string bytes = readFile(db);
                        ASSERT_GT(bytes.size(), 4u * 1024);
                        // Bytes 2048 to 4095 are pages 3 and 4. Page 1, with the file header and
                        // the schema, stays intact, so the file still looks like a proper store at
                        // first.
                        for (std::size_t i = 2 * 1024; i < 4 * 1024; ++i)
                            bytes[i] = static_cast<char>(0xA5);
                        writeFile(db, bytes);
                    }}),
    [](const ::testing::TestParamInfo<DamagedFile>& p) { return std::string(p.param.name); });

TEST_F(SettingsStoreTest, RepeatedRecoveriesKeepEveryDamagedFile) {
    fs::create_directories(dir_);
    // The rounds can fall within the same second and so get the same time stamp, which is why the
    // pattern below allows a numeric suffix. Each round also overwrites the fresh store left by
    // the one before.
    for (char fill : {'1', '2', '3'}) {
        writeFile(dbPath(), std::string(2048, fill));
        ASSERT_TRUE(open(OpenResult::RecoveredFromCorrupt));
    }
    const std::regex movedName(R"(settings\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::string fills;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (std::regex_match(entry.path().filename().string(), movedName))
            fills += readFile(entry.path()).at(0);
    // Directory order is unspecified, so the first bytes are sorted; "123" then means that each
    // damaged file survived exactly once.
    std::sort(fills.begin(), fills.end());
    EXPECT_EQ(fills, "123");
}

TEST_F(SettingsStoreTest, SecondOpenInSameProcessIsRefusedUntilTheFirstCloses) {
    auto first = open();
    ASSERT_TRUE(first);
    first->setInt("x", 1);
    ASSERT_TRUE(first->save());

    // The lock has to hold within one process as well. A classic POSIX record lock would not do
    // that, as it belongs to the process as a whole.
    auto second = open(OpenResult::LockedByOtherProcess);
    EXPECT_FALSE(second);
    EXPECT_EQ(lastMessage_, "another Skyturn is already running with data directory " + dir_.string());
    EXPECT_EQ(first->getInt("x"), 1) << "the refused open must not disturb the running store";
    // The first store must still be able to save after the refusal, not just answer from memory.
    ASSERT_TRUE(first->save());

    first.reset();
    auto third = open();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->getInt("x"), 1);
}

TEST_F(SettingsStoreTest, OpenFromAnotherProcessIsRefused) {
    auto store = open();
    ASSERT_TRUE(store);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OpenResult result{};
        std::string message;
        auto other = SettingsStore::open(dir_, result, message);
        // The child reports through its exit code, because a failed expectation recorded here
        // would never reach the parent. _exit skips destructors and exit handlers, so the
        // inherited copies of the store and the test runner are not torn down a second time.
        _exit(other == nullptr && result == OpenResult::LockedByOtherProcess ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SettingsStoreTest, UnusableDataDirFailsNamingThePath) {
    fs::create_directories(root_);
    const fs::path file = root_ / "plain-file";
    writeFile(file, "x");
    // Covers a data directory whose parent is a plain file, and one that is itself a plain file;
    // both must give the same system error text.
    for (const fs::path& bad : {file / "skyturn", file}) {
        dir_ = bad;
        EXPECT_FALSE(open(OpenResult::Failed));
        EXPECT_NE(lastMessage_.find(bad.string()), std::string::npos) << lastMessage_;
        EXPECT_NE(lastMessage_.find("Not a directory"), std::string::npos) << lastMessage_;
    }
}

TEST(SettingsStoreDefaultDir, FollowsXdgDataHomeOnlyWhenAbsolute) {
    // Copies the value, since the pointer from getenv may not survive a later setenv, and keeps an
    // unset variable apart from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto oldXdg = saved("XDG_DATA_HOME");
    const auto oldHome = saved("HOME");

    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"/srv/xdg", "/srv/xdg/skyturn"},
        {"relative/xdg", "/home/pilot/.local/share/skyturn"},
        {"", "/home/pilot/.local/share/skyturn"},
        {std::nullopt, "/home/pilot/.local/share/skyturn"},
    };
    // Fixes HOME so that the fallback path is known whatever account runs the tests.
    setenv("HOME", "/home/pilot", 1);
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // Does not stop the test on a mismatch, so the code below still restores the environment
        // for the tests that follow in this process.
        EXPECT_EQ(SettingsStore::defaultDataDir(), c.expected) << c.xdg.value_or("<unset>");
    }

    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    restore("XDG_DATA_HOME", oldXdg);
    restore("HOME", oldHome);
}

// A writer process saving in a tight loop is SIGKILLed at arbitrary points. Every reopen must find a
// complete save (counter, mirror and blob agree) and never lose one that an earlier round found.
TEST_F(SettingsStoreTest, KilledWriterLeavesAConsistentPrefixOfSaves) {
    // Zero is below the first possible counter, as the writer counts up from 1 in a new store.
    int previous = 0;
    for (int round = 0; round < 5; ++round) {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The pipe becomes the writer's standard output, where it announces its first save.
            // The original descriptors are then surplus and are closed before the exec.
            dup2(saved[1], STDOUT_FILENO);
            close(saved[0]);
            close(saved[1]);
            execl(SKYTURN_STORE_WRITER, SKYTURN_STORE_WRITER, dir_.c_str(), static_cast<char*>(nullptr));
            // Reached only if the exec fails; the parent then sees the pipe end without a byte and
            // stops the test.
            _exit(127);
        }
        // The parent must drop its own write end, or the read below would wait forever if the
        // writer died before announcing.
        close(saved[1]);
        // Wait for its first save, then let it run on into the middle of later ones.
        char byte = 0;
        const bool announced = read(saved[0], &byte, 1) == 1;
        close(saved[0]);
        ASSERT_TRUE(announced) << "the writer died before its first save";
        // The delay grows from 100 to 300 ms over the five rounds, so the kill lands at different
        // points of the writer's loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + 50 * round));

        // While it runs the writer owns the directory.
        open(OpenResult::LockedByOtherProcess);

        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The writer never ends by itself unless something failed, so a normal exit here means
        // that a save or its setup went wrong.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited early with code " << WEXITSTATUS(status);
        ASSERT_EQ(WTERMSIG(status), SIGKILL);

        // The lock must vanish with the killed process, and the result must be Ok: a half-finished
        // save may not make the file count as damaged.
        auto store = open(OpenResult::Ok);
        ASSERT_TRUE(store);
        const int counter = store->getInt("counter");
        EXPECT_EQ(store->getInt("mirror"), counter) << "round " << round;
        // Must stay the same formula as in the writer. For counter 200 it gives 200 * 37 = 7400,
        // and 7400 % 5000 = 2400 characters.
        EXPECT_EQ(store->getString("blob").size(), static_cast<std::size_t>(counter) * 37 % 5000)
            << "round " << round;
        // Strictly greater, because each writer resumes from the stored counter and has announced
        // at least one further save before it is killed.
        EXPECT_GT(counter, previous) << "round " << round;
        previous = counter;
    }
}

} // namespace
