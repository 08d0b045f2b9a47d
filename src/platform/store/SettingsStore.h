#pragma once
// Player preferences kept in <dataDir>/settings.db. Reads and writes go to an in-memory map loaded at
// open; save() flushes every pending change to SQLite in one transaction, so a crash or a kill leaves
// the file at the last completed save. One running game owns a data directory at a time.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class SettingsStore {
public:
    enum class OpenResult { Ok, RecoveredFromCorrupt, LockedByOtherProcess, Failed };
    using Value = std::variant<int, std::string>;
    using Snapshot = std::map<std::string, Value, std::less<>>;

    // Opens (creating if needed) <dataDir>/settings.db; dataDir is created with its parents. Returns
    // nullptr on LockedByOtherProcess and Failed; `message` says why (and, after a recovery, where the
    // damaged file went).
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& dataDir, OpenResult& result,
                                               std::string& message);
    // $XDG_DATA_HOME/skyturn if XDG_DATA_HOME is set and absolute, else $HOME/.local/share/skyturn.
    static std::filesystem::path defaultDataDir();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore(); // unsaved changes are dropped

    int getInt(std::string_view key, int defaultValue = 0) const;
    void setInt(std::string_view key, int value);
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes every pending change in one transaction. Nothing pending is a no-op returning true. On
    // failure logs, rolls back and keeps the changes pending so a later save can retry them.
    bool save();
    bool hasUnsavedChanges() const { return cleared_ || !dirty_.empty(); }

    std::vector<std::string> keys() const; // sorted
    Snapshot snapshot() const { return values_; }
    const std::filesystem::path& databasePath() const { return dbPath_; }

private:
    struct Db;
    SettingsStore(std::filesystem::path dbPath, std::unique_ptr<Db> db, Snapshot values);
    void markDirty(std::string_view key);

    std::filesystem::path dbPath_;
    std::unique_ptr<Db> db_; // owns the lock as well as the connection
    Snapshot values_;
    std::set<std::string, std::less<>> dirty_; // keys whose row must be rewritten or removed
    bool cleared_ = false;                     // deleteAll() since the last save
};

} // namespace platform
