#include "platform/store/SettingsStore.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kKindInt = 0;
constexpr int kKindString = 1;
// Nobody else may write the file while we hold the directory lock, so waiting longer buys nothing.
constexpr int kBusyTimeoutMs = 200;

// Shape of prefs as PRAGMA table_info reports it: name, declared type, notnull, pk.
constexpr std::string_view kExpectedColumns = "key TEXT 1 1|kind INTEGER 1 0|ival INTEGER 0 0|sval TEXT 0 0|";

std::string osError(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Exclusive flock on <dataDir>/settings.lock. The kernel drops it when the process dies, so a crashed
// game never blocks the next start. Each open() gets its own open file description, so a second store
// on the same directory conflicts even inside one process.
class DirLock {
public:
    DirLock() = default;
    explicit DirLock(int fd) : fd_(fd) {}
    DirLock(DirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    DirLock& operator=(DirLock&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~DirLock() { reset(); }
    int fd() const { return fd_; }

private:
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

enum class DbStatus { Ok, Corrupt, Newer, Failed };

DbStatus classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? DbStatus::Corrupt : DbStatus::Failed;
}

std::string sqliteError(sqlite3* db, int rc) {
    // errmsg only describes rc while no other call has touched the connection.
    if (db != nullptr && sqlite3_extended_errcode(db) == rc)
        return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    if (text == nullptr)
        return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

StmtPtr prepare(sqlite3* db, std::string_view sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                            nullptr);
    return StmtPtr(raw);
}

// Runs sql and hands each row to onRow. Returns SQLITE_OK once every row went through.
template <class OnRow> int query(sqlite3* db, std::string_view sql, OnRow&& onRow) {
    int rc = SQLITE_OK;
    StmtPtr stmt = prepare(db, sql, rc);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        onRow(stmt.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A row that does not fit the schema: it is dropped, the other rows are kept.
struct BadRow {
    sqlite3_int64 rowid;
    std::string key;
    std::string why;
};

// Why a row cannot be read, or "" when it can.
std::string rowProblem(sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 1) != SQLITE_TEXT)
        return "its key is not text";
    if (sqlite3_column_type(s, 2) != SQLITE_INTEGER)
        return "its kind is not a number";
    switch (sqlite3_column_int64(s, 2)) {
    case kKindInt: {
        if (sqlite3_column_type(s, 3) != SQLITE_INTEGER)
            return "an integer row holds no integer";
        const sqlite3_int64 v = sqlite3_column_int64(s, 3);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return "its integer " + std::to_string(v) + " is out of range";
        return {};
    }
    case kKindString:
        return sqlite3_column_type(s, 4) == SQLITE_TEXT ? std::string() : "a text row holds no text";
    default:
        return "its kind " + std::to_string(sqlite3_column_int64(s, 2)) + " is unknown";
    }
}

// Reads every good row into values and lists the others in bad. Returns the SQLite result code.
int loadRows(sqlite3* db, SettingsStore::Snapshot& values, std::vector<BadRow>& bad) {
    return query(db, "SELECT rowid, key, kind, ival, sval FROM prefs ORDER BY rowid", [&](sqlite3_stmt* s) {
        // Types first: reading a column as text converts it, and its type is unknown after that.
        std::string why = rowProblem(s);
        std::string key = columnText(s, 1);
        if (!why.empty())
            bad.push_back({sqlite3_column_int64(s, 0), std::move(key), std::move(why)});
        else if (sqlite3_column_int64(s, 2) == kKindInt)
            values.emplace(std::move(key), static_cast<int>(sqlite3_column_int64(s, 3)));
        else
            values.emplace(std::move(key), columnText(s, 4));
    });
}

// "<db>.<tag>-<time>", with "-<n>" added when that name is taken: two recoveries within a second must
// not overwrite the first one's evidence.
fs::path asideName(const fs::path& dbPath, const char* tag) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = dbPath.string() + "." + tag + "-" + stamp;
    fs::path name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(name, ec)); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Copies the store and its -wal, as they are, before anything in them is changed.
bool copyAside(const fs::path& dbPath, fs::path& copiedTo, std::string& why) {
    copiedTo = asideName(dbPath, "bad-rows");
    std::error_code ec;
    for (const char* suffix : {"", "-wal"}) {
        const fs::path from = dbPath.string() + suffix;
        // Opening the store made an empty -wal if there was none: nothing to keep.
        if (*suffix != '\0' && (!fs::exists(fs::symlink_status(from, ec)) || fs::file_size(from, ec) == 0))
            continue;
        const fs::path to = copiedTo.string() + suffix;
        if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
            why = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// What openDatabase found besides the values.
struct Opened {
    std::vector<BadRow> bad; // rows dropped
    fs::path copiedTo;       // where the file was copied before they were removed
    bool removed = false;    // the bad rows are gone from the file
};

// Opens the file and checks it is one of ours; on success conn and values are filled in. Rows that
// cannot be read are left out of values, and (after a copy of the file is made) deleted from it.
DbStatus openDatabase(const fs::path& path, DbPtr& conn, SettingsStore::Snapshot& values, Opened& opened,
                      std::string& why) {
    values.clear();
    opened = {};
    why.clear();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    conn.reset(raw); // a handle comes back even on failure and must still be closed
    if (rc != SQLITE_OK) {
        why = sqliteError(raw, rc);
        return DbStatus::Failed;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Closing normally would checkpoint and delete the -wal. Until the file is known to be ours, a
    // close must leave it and its -wal exactly as found, so a damaged store is moved aside intact.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto failed = [&](int code) {
        why = sqliteError(raw, code);
        return classify(code);
    };
    auto corrupt = [&](std::string reason) {
        why = std::move(reason);
        return DbStatus::Corrupt;
    };

    // A newer game's file is not ours to judge or change: its version is read before anything else.
    // Garbage bytes already fail here, with SQLITE_NOTADB.
    int version = 0;
    rc = query(raw, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK)
        return failed(rc);
    if (version > kSchemaVersion) {
        why = "it is format version " + std::to_string(version) + ", and this version of the game reads " +
              "format version " + std::to_string(kSchemaVersion);
        return DbStatus::Newer;
    }

    std::string check;
    rc = query(raw, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = columnText(s, 0); });
    if (rc != SQLITE_OK)
        return failed(rc);
    if (check != "ok")
        return corrupt("integrity check failed: " + check);

    std::string objects;
    rc =
        query(raw, "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'",
              [&](sqlite3_stmt* s) { objects += columnText(s, 0) + "|"; });
    if (rc != SQLITE_OK)
        return failed(rc);

    if (objects.empty() && version == 0) {
        // Brand-new (or empty) file.
        rc = sqlite3_exec(raw,
                          "BEGIN;"
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                          " ival INTEGER, sval TEXT);"
                          "PRAGMA user_version = 1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            DbStatus status = failed(rc);
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return status;
        }
    } else {
        if (objects != "table prefs|")
            return corrupt("unexpected tables: " + objects);
        if (version != kSchemaVersion)
            return corrupt("unknown format version " + std::to_string(version));
        std::string columns;
        rc = query(raw, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
            columns += columnText(s, 1) + " " + columnText(s, 2) + " " +
                       std::to_string(sqlite3_column_int(s, 3)) + " " +
                       std::to_string(sqlite3_column_int(s, 5)) + "|";
        });
        if (rc != SQLITE_OK)
            return failed(rc);
        if (columns != kExpectedColumns)
            return corrupt("prefs table has columns " + columns);
        const int rowsRc = loadRows(raw, values, opened.bad);
        if (rowsRc != SQLITE_OK)
            return failed(rowsRc);
        // The copy is of the file as found, before the WAL switch below rewrites its header.
        std::string copyWhy;
        if (!opened.bad.empty() && !copyAside(path, opened.copiedTo, copyWhy)) {
            spdlog::error("STORE: {}; the unreadable rows stay in the file", copyWhy);
            opened.copiedTo.clear();
        }
    }

    // Only now is the file known to be ours: switching to WAL rewrites its header.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::string mode;
    rc = query(raw, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = columnText(s, 0); });
    if (rc != SQLITE_OK)
        return failed(rc);
    if (mode != "wal") {
        why = "cannot switch to WAL journaling (mode is " + mode + ")";
        return DbStatus::Failed;
    }
    // In WAL mode a commit is complete once its frames are written to the -wal file; NORMAL only skips
    // the fsync. The data then sits in the OS page cache, so a killed or crashed process never loses a
    // committed save. Only a power loss or OS crash can drop the last saves, and even then the file
    // rolls back to an earlier consistent state rather than a torn one.
    rc = sqlite3_exec(raw, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failed(rc);

    if (!opened.copiedTo.empty()) {
        std::string ids;
        for (const BadRow& row : opened.bad)
            ids += (ids.empty() ? "" : ",") + std::to_string(row.rowid);
        const std::string sql = "DELETE FROM prefs WHERE rowid IN (" + ids + ")";
        rc = sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            spdlog::error("STORE: cannot remove the unreadable rows from {}: {}", path.string(),
                          sqliteError(raw, rc));
        opened.removed = rc == SQLITE_OK;
    }
    return DbStatus::Ok;
}

// Moves a damaged store and its WAL companions aside under one timestamped name.
bool moveAside(const fs::path& dbPath, fs::path& movedTo, std::string& why) {
    movedTo = asideName(dbPath, "corrupt");
    std::error_code ec;
    fs::rename(dbPath, movedTo, ec);
    if (ec) {
        why = "cannot move " + dbPath.string() + " to " + movedTo.string() + ": " + ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path from = dbPath.string() + suffix;
        if (!fs::exists(fs::symlink_status(from, ec)))
            continue;
        fs::path to = movedTo.string() + suffix;
        fs::rename(from, to, ec);
        if (ec) {
            // A stale -wal left behind would be replayed into the fresh store.
            why = "cannot move " + from.string() + " to " + to.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace

struct SettingsStore::Db {
    DirLock lock; // declared first so it is released only after the connection is closed
    DbPtr conn;
    StmtPtr begin, commit, rollback, upsert, erase, eraseAll;
};

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& dataDir, OpenResult& result,
                                                   std::string& message) {
    message.clear();
    auto fail = [&](OpenResult why, std::string text) {
        result = why;
        message = std::move(text);
        spdlog::error("STORE: {}", message);
        return std::unique_ptr<SettingsStore>();
    };

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec)
        return fail(OpenResult::Failed,
                    "cannot create data directory " + dataDir.string() + ": " + ec.message());
    if (!fs::is_directory(dataDir, ec))
        return fail(OpenResult::Failed, "data directory " + dataDir.string() + " is not a directory");

    auto db = std::make_unique<Db>();
    const fs::path lockPath = dataDir / "settings.lock";
    db->lock = DirLock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (db->lock.fd() < 0) {
        const int err = errno;
        return fail(OpenResult::Failed, "cannot open lock file " + lockPath.string() + ": " + osError(err));
    }
    int lockErr = 0;
    while (::flock(db->lock.fd(), LOCK_EX | LOCK_NB) != 0) {
        lockErr = errno;
        if (lockErr != EINTR)
            break;
        lockErr = 0;
    }
    if (lockErr == EWOULDBLOCK)
        return fail(OpenResult::LockedByOtherProcess,
                    "another Skyturn is already running with data directory " + dataDir.string());
    if (lockErr != 0)
        return fail(OpenResult::Failed, "cannot lock " + lockPath.string() + ": " + osError(lockErr));

    const fs::path dbPath = dataDir / "settings.db";
    Snapshot values;
    Opened found;
    std::string why;
    OpenResult opened = OpenResult::Ok;
    DbStatus status = openDatabase(dbPath, db->conn, values, found, why);
    if (status == DbStatus::Newer) {
        db->conn.reset(); // closes without a checkpoint: the file stays as it is
        return fail(OpenResult::NewerVersion, "settings store " + dbPath.string() +
                                                  " was written by a newer version of Skyturn (" + why +
                                                  "); it is left untouched");
    }
    if (status == DbStatus::Corrupt) {
        db->conn.reset(); // close before moving the file
        fs::path movedTo;
        std::string moveWhy;
        if (!moveAside(dbPath, movedTo, moveWhy))
            return fail(OpenResult::Failed,
                        "settings store " + dbPath.string() + " is damaged (" + why + ") and " + moveWhy);
        message = "settings store " + dbPath.string() + " was damaged (" + why + "); moved it to " +
                  movedTo.string() + " and started a fresh one";
        spdlog::error("STORE: {}", message);
        opened = OpenResult::RecoveredFromCorrupt;
        status = openDatabase(dbPath, db->conn, values, found, why);
    }
    if (status != DbStatus::Ok)
        return fail(OpenResult::Failed, "cannot open settings store " + dbPath.string() + ": " + why);

    sqlite3* conn = db->conn.get();
    int rc = SQLITE_OK;
    for (auto [stmt, sql] : {
             std::pair{&db->begin, "BEGIN IMMEDIATE"},
             std::pair{&db->commit, "COMMIT"},
             std::pair{&db->rollback, "ROLLBACK"},
             std::pair{&db->upsert, "INSERT INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4) "
                                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                                    "ival = excluded.ival, sval = excluded.sval"},
             std::pair{&db->erase, "DELETE FROM prefs WHERE key = ?1"},
             std::pair{&db->eraseAll, "DELETE FROM prefs"},
         }) {
        *stmt = prepare(conn, sql, rc);
        if (rc != SQLITE_OK)
            return fail(OpenResult::Failed,
                        "cannot prepare statements on " + dbPath.string() + ": " + sqliteError(conn, rc));
    }

    std::unique_ptr<SettingsStore> store(new SettingsStore(dbPath, std::move(db), std::move(values)));
    if (!found.bad.empty()) {
        opened = OpenResult::DroppedBadRows;
        message = "settings store " + dbPath.string() + ": " + std::to_string(found.bad.size()) +
                  " unreadable row(s) dropped, every other key kept; " +
                  (found.copiedTo.empty() ? std::string("the file could not be copied first")
                                          : "the file as it was is copied to " + found.copiedTo.string());
        spdlog::warn("STORE: {}", message);
        for (const BadRow& row : found.bad) {
            spdlog::warn("STORE: the row for key '{}' is unreadable ({}); the key is dropped", row.key,
                         row.why);
            store->dropped_.push_back(row.key);
            // Rows the open could not remove go at the next save, once a copy of them exists (by key;
            // a row whose key is not text stays).
            if (!found.removed && !found.copiedTo.empty())
                store->markDirty(row.key);
        }
    }
    result = opened;
    return store;
}

fs::path SettingsStore::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "skyturn";
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr)
        home = env;
    if (home.empty()) {
        // Services and some sandboxes run without HOME; the password database still knows it.
        passwd pw{};
        passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr)
            home = found->pw_dir;
    }
    return fs::path(home) / ".local" / "share" / "skyturn";
}

SettingsStore::SettingsStore(fs::path dbPath, std::unique_ptr<Db> db, Snapshot values)
    : dbPath_(std::move(dbPath)), db_(std::move(db)), values_(values), stored_(std::move(values)) {}

SettingsStore::Batch::Batch(SettingsStore& store) : store_(&store) {
    ++store.batchDepth_;
}

SettingsStore::Batch::~Batch() {
    commit();
}

bool SettingsStore::Batch::commit() {
    if (store_ == nullptr)
        return true;
    SettingsStore& store = *std::exchange(store_, nullptr);
    return --store.batchDepth_ > 0 || store.save();
}

SettingsStore::~SettingsStore() = default;

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void SettingsStore::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        // Menus re-apply unchanged values all the time; those should not cost a write.
        if (const int* old = std::get_if<int>(&it->second); old != nullptr && *old == value)
            return;
        it->second = value;
    }
    markDirty(key);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else {
        if (const std::string* old = std::get_if<std::string>(&it->second); old != nullptr && *old == value)
            return;
        it->second = std::string(value);
    }
    markDirty(key);
}

bool SettingsStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    markDirty(key);
    values_.erase(it);
}

void SettingsStore::deleteAll() {
    if (values_.empty() && dirty_.empty())
        return;
    values_.clear();
    dirty_.clear();
    cleared_ = true;
}

void SettingsStore::markDirty(std::string_view key) {
    if (dirty_.find(key) == dirty_.end())
        dirty_.emplace(key);
}

namespace {

SettingsStore::SaveProblem problemOf(int rc) {
    using P = SettingsStore::SaveProblem;
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return P::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return P::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return P::Busy;
    case SQLITE_IOERR:
        return P::IoError;
    default:
        return P::Other;
    }
}

} // namespace

bool SettingsStore::save() {
    if (batchDepth_ > 0 || !hasUnsavedChanges())
        return true;
    if (!writePending())
        return false;
    if (saveFailing())
        spdlog::info("STORE: {} saved again after {} failed attempt(s); nothing pending was lost",
                     dbPath_.string(), status_.failedSaves);
    status_ = {};
    // The file now holds what the game holds.
    if (cleared_)
        stored_.clear();
    for (const std::string& key : dirty_) {
        if (auto it = values_.find(key); it != values_.end())
            stored_.insert_or_assign(key, it->second);
        else if (auto old = stored_.find(key); old != stored_.end())
            stored_.erase(old);
    }
    dirty_.clear();
    cleared_ = false;
    return true;
}

bool SettingsStore::writePending() {
    sqlite3* conn = db_->conn.get();
    std::string error;
    int errorCode = SQLITE_OK;
    auto run = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && error.empty()) {
            error = sqliteError(conn, rc);
            errorCode = rc;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };
    auto bindText = [](sqlite3_stmt* stmt, int index, std::string_view text) {
        sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    };
    auto failed = [&](const char* stage) {
        // The first failure is an error; retries that fail again only count, so a full disk does not
        // bury the log.
        ++status_.failedSaves;
        status_.problem = problemOf(errorCode);
        status_.detail = error;
        if (status_.failedSaves == 1)
            spdlog::error("STORE: saving {} failed while {}: {}; the changes are kept and tried again",
                          dbPath_.string(), stage, error);
        else
            spdlog::warn("STORE: saving {} failed again ({} attempts): {}", dbPath_.string(),
                         status_.failedSaves, error);
        if (sqlite3_get_autocommit(conn) == 0)
            run(db_->rollback.get());
        return false; // everything stays pending for the next attempt
    };

    if (!run(db_->begin.get()))
        return failed("starting the transaction");
    if (cleared_ && !run(db_->eraseAll.get()))
        return failed("clearing all keys");
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* stmt = nullptr;
        if (it == values_.end()) {
            stmt = db_->erase.get();
            bindText(stmt, 1, key);
        } else {
            stmt = db_->upsert.get();
            bindText(stmt, 1, key);
            if (const int* i = std::get_if<int>(&it->second)) {
                sqlite3_bind_int(stmt, 2, kKindInt);
                sqlite3_bind_int(stmt, 3, *i);
            } else {
                sqlite3_bind_int(stmt, 2, kKindString);
                bindText(stmt, 4, std::get<std::string>(it->second));
            }
        }
        if (!run(stmt))
            return failed("writing a key");
    }
    if (!run(db_->commit.get()))
        return failed("committing");
    return true;
}

std::vector<std::string> SettingsStore::unsavedKeys() const {
    std::set<std::string> keys;
    for (const auto& [key, value] : values_)
        if (auto it = stored_.find(key); it == stored_.end() || it->second != value)
            keys.insert(key);
    for (const auto& [key, value] : stored_)
        if (values_.find(key) == values_.end())
            keys.insert(key);
    return {keys.begin(), keys.end()};
}

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_)
        out.push_back(key);
    return out;
}

} // namespace platform
