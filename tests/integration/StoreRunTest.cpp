// The real binary against stores that cannot be written or should not be: a data folder on a full
// disk, a store of a newer version, a store with an unreadable row. Each run is judged by its exit
// code, its one "skyturn:" line, its report and the file it leaves.

#include "platform/store/SettingsStore.h"
#include "support/SkyturnBinary.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::SettingsStore;
using testing_support::Outcome;
using testing_support::readReport;
using testing_support::runSkyturn;
using testing_support::TempDir;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<SettingsStore> openStore(const fs::path& dir) {
    SettingsStore::OpenResult result{};
    std::string message;
    return SettingsStore::open(dir, result, message);
}

// A store in dir holding just these values.
void seedStore(const fs::path& dir, const SettingsStore::Snapshot& values) {
    auto store = openStore(dir);
    ASSERT_TRUE(store);
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            store->setInt(key, *i);
        else
            store->setString(key, std::get<std::string>(value));
    }
    ASSERT_TRUE(store->save());
}

void rawSql(const fs::path& db, const char* sql) {
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &conn), SQLITE_OK);
    const int rc = sqlite3_exec(conn, sql, nullptr, nullptr, nullptr);
    sqlite3_close(conn);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
}

// A small tmpfs, unmounted again when the test ends.
class SmallDisk {
public:
    explicit SmallDisk(fs::path at) : path_(std::move(at)) {
        fs::create_directories(path_);
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=1m") != 0)
            error_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (error_.empty())
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    const std::string& error() const { return error_; }

private:
    fs::path path_;
    std::string error_;
};

// Fills the file system holding `file` up to the last byte.
void fillUp(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    std::size_t size = block.size();
    while (size > 0) {
        const ssize_t n = ::write(fd, block.data(), size);
        if (n < 0 && errno != ENOSPC)
            break;
        if (n <= 0)
            size /= 2; // the last free bytes of a page
    }
    ::close(fd);
}

// The data folder's disk is full when the game starts (the store was left by a killed game, its
// journal at full size): the run plays on, shows the panel, ends with exit 4 and one line naming the
// file and the reason; the report keeps what is stored apart from what was not saved; the file still
// holds every earlier save, and a run once there is room again is a normal one.
TEST(StoreRunTest, AFullDiskRunPlaysOnSaysSoAndExitsFour) {
    TempDir dir;
    const fs::path disk = dir.path() / "disk";
    SmallDisk mounted(disk);
    if (!mounted.error().empty())
        GTEST_SKIP() << "no small tmpfs can be mounted here (" << mounted.error()
                     << "); the full-disk run needs one";
    const fs::path data = disk / "data";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = openStore(data);
        if (!store)
            _exit(1);
        store->setInt("currentMission", 1);
        store->setInt("playerMoney", 100);
        store->setString("lastDatePlayed", "2026-01-01");
        if (!store->save())
            _exit(2);
        std::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the store was not prepared: " << status;
    fillUp(disk / "filler");

    const fs::path report = dir.path() / "full.json";
    const Outcome run = runSkyturn({"--headless", "--mission", "2", "--seconds", "2", "--today", "2026-03-01",
                                    "--lang", "en", "--report", report.string(), "--data-dir", data.string()},
                                   dir.path());
    EXPECT_EQ(run.exitCode, 4) << run.err;
    const std::string db = (data / "settings.db").string();
    const std::regex exitLine("(^|\n)skyturn: progress could not be saved to " + db +
                              " \\(database or disk is full\\); 2 change\\(s\\) lost: currentMission, "
                              "lastDatePlayed\n");
    EXPECT_TRUE(std::regex_search(run.err, exitLine)) << run.err;
    const json r = readReport(report);
    EXPECT_EQ(r["exitCode"], 4);
    EXPECT_EQ(r["store"]["saving"], "failing");
    EXPECT_EQ(r["inventory"],
              (json{{"currentMission", 1}, {"playerMoney", 100}, {"lastDatePlayed", "2026-01-01"}}));
    EXPECT_EQ(r["unsaved"], (json{{"currentMission", 2}, {"lastDatePlayed", "2026-03-01"}}));
    const json& panels = r["uiPanels"];
    EXPECT_NE(std::find(panels.begin(), panels.end(), "panelSaveFailed"), panels.end()) << panels.dump();
    EXPECT_EQ(r["labels"].value("panelSaveFailed_header", ""), "Progress cannot be saved");

    fs::remove(disk / "filler");
    const fs::path again = dir.path() / "again.json";
    const Outcome next = runSkyturn({"--headless", "--scene", "Intro", "--frames", "5", "--report",
                                     again.string(), "--data-dir", data.string()},
                                    dir.path());
    EXPECT_EQ(next.exitCode, 0) << next.err;
    const json n = readReport(again);
    EXPECT_EQ(n["inventory"], r["inventory"]) << "every save from before the full disk is still there";
    EXPECT_EQ(n["store"]["saving"], "ok");
}

// The same for a store file the player may not write (run as an unprivileged user: root writes any
// file): the run plays on, says why, and exits 4 with the file as it was.
TEST(StoreRunTest, AReadOnlyStoreFileRunPlaysOnSaysSoAndExitsFour) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the game as another user, for whom the file is read-only";
    TempDir dir;
    const fs::path data = dir.path() / "data";
    seedStore(data,
              {{"currentMission", 1}, {"playerMoney", 100}, {"lastDatePlayed", std::string("2026-01-01")}});
    const fs::path db = data / "settings.db";
    const std::string before = readFile(db);
    for (const fs::path& p : {dir.path(), data, data / "settings.lock", db})
        ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0) << p;
    fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const fs::path report = dir.path() / "r.json", err = dir.path() / "err.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            _exit(100);
        ::execl(SKYTURN_BINARY, SKYTURN_BINARY, "--headless", "--lang", "ru", "--mission", "2", "--seconds",
                "1", "--today", "2026-03-01", "--data-dir", data.c_str(), "--report", report.c_str(),
                static_cast<char*>(nullptr));
        _exit(101);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100 || WEXITSTATUS(status) == 101)
        GTEST_SKIP() << "the unprivileged user cannot run " << SKYTURN_BINARY << " here";
    const std::string said = readFile(err);
    EXPECT_EQ(WEXITSTATUS(status), 4) << said;
    EXPECT_NE(said.find("skyturn: progress could not be saved to " + db.string() +
                        " (attempt to write a readonly database); 2 change(s) lost"),
              std::string::npos)
        << said;
    const json r = readReport(report);
    EXPECT_EQ(r["store"]["saving"], "failing");
    EXPECT_EQ(r["unsaved"], (json{{"currentMission", 2}, {"lastDatePlayed", "2026-03-01"}}));
    EXPECT_EQ(r["labels"].value("panelSaveFailed_reason", "").rfind("Файл сохранения защищён от записи.", 0),
              0u)
        << r["labels"].dump();
    EXPECT_TRUE(readFile(db) == before);
}

// A store written by a newer version: the game does not start, says which file and which versions,
// exits 5 and leaves the file as it was, however often it is started.
TEST(StoreRunTest, ANewerStoreIsRefusedWithExitFiveAndLeftByteForByte) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    seedStore(data, {{"currentMission", 7}, {"playerMoney", 900}});
    rawSql(data / "settings.db", "PRAGMA user_version = 2");
    const std::string before = readFile(data / "settings.db");
    for (int start = 0; start < 2; ++start) {
        const Outcome run =
            runSkyturn({"--headless", "--frames", "5", "--data-dir", data.string()}, dir.path());
        EXPECT_EQ(run.exitCode, 5) << run.err;
        const std::string expected =
            "skyturn: settings store " + (data / "settings.db").string() +
            " was written by a newer version of Skyturn (it is format version 2, and "
            "this version of the game reads format version 1); it is left untouched\n";
        EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
        EXPECT_EQ(run.err.substr(run.err.rfind("skyturn: ")), expected) << "the last line, and only once";
    }
    EXPECT_TRUE(readFile(data / "settings.db") == before) << "the file is left byte-for-byte";
}

// An unreadable row costs only its own key, which starts again from its fresh value.
TEST(StoreRunTest, AnUnreadableRowFallsBackToItsFreshValueAndTheOtherKeysStay) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    seedStore(data, {{"currentMission", 6},
                     {"playerMoney", 250},
                     {"playerRank", std::string("Captain")},
                     {"unlockedMissions", 6}});
    rawSql(data / "settings.db", "UPDATE prefs SET ival = NULL, sval = 'six' WHERE key = 'currentMission'");
    const fs::path report = dir.path() / "r.json";
    const Outcome run = runSkyturn({"--headless", "--scene", "Intro", "--frames", "5", "--lang", "en",
                                    "--report", report.string(), "--data-dir", data.string()},
                                   dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("the row for key 'currentMission' is unreadable"), std::string::npos) << run.err;
    const json r = readReport(report);
    EXPECT_EQ(r["inventory"], (json{{"currentMission", 1},
                                    {"playerMoney", 250},
                                    {"playerRank", "Captain"},
                                    {"unlockedMissions", 6}}));
    std::size_t copies = 0;
    for (const auto& entry : fs::directory_iterator(data))
        copies += entry.path().filename().string().starts_with("settings.db.bad-rows-") ? 1 : 0;
    EXPECT_EQ(copies, 1u);
}

} // namespace
