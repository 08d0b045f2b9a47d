#pragma once
// Player preferences kept in <dataDir>/settings.db. Reads and writes go to an in-memory map loaded at
// open; save() flushes every pending change to SQLite in one transaction, so a crash or a kill leaves
// the file at the last completed save. A Batch holds saves back so that several changes reach the
// file together. A save that fails keeps its changes pending and is remembered (saveStatus) until a
// later save gets through. One running game owns a data directory at a time.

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
    enum class OpenResult {
        Ok,
        RecoveredFromCorrupt, // the file was not a store of ours: moved aside, a fresh one started
        DroppedBadRows,       // rows that could not be read were dropped (droppedKeys); the rest kept
        NewerVersion,         // written by a newer game: left untouched, not opened
        LockedByOtherProcess,
        Failed
    };
    using Value = std::variant<int, std::string>;
    using Snapshot = std::map<std::string, Value, std::less<>>;

    // Why the last save failed; None once a save has gone through.
    enum class SaveProblem { None, DiskFull, ReadOnly, Busy, IoError, Other };
    struct SaveStatus {
        SaveProblem problem = SaveProblem::None;
        std::string detail;  // SQLite's words for the last failure
        int failedSaves = 0; // failed attempts since the last save that went through
        bool told = false;   // markFailureTold() since the failure began
    };

    // While one lives, save() only notes that a save is wanted; the outermost batch's end saves once,
    // so every change made inside reaches the file in one transaction or not at all.
    class Batch {
    public:
        explicit Batch(SettingsStore& store);
        ~Batch(); // commits if commit() was not called
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch; the outermost one saves and returns whether that worked (inner ones: true).
        bool commit();

    private:
        SettingsStore* store_; // null once committed
    };

    // Opens (creating if needed) <dataDir>/settings.db; dataDir is created with its parents. Returns
    // nullptr on NewerVersion, LockedByOtherProcess and Failed; `message` says why (and, after a
    // recovery, where the damaged file or its copy went).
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
    // failure logs, rolls back and keeps the changes pending so a later save can retry them. Inside a
    // Batch it writes nothing and returns true: the batch's commit reports.
    bool save();
    bool hasUnsavedChanges() const { return cleared_ || !dirty_.empty(); }
    const SaveStatus& saveStatus() const { return status_; }
    bool saveFailing() const { return status_.problem != SaveProblem::None; }
    // The player has been told about the current failure; cleared when a save goes through.
    void markFailureTold() { status_.told = true; }

    std::vector<std::string> keys() const;             // sorted
    Snapshot snapshot() const { return values_; }      // what the game sees, saved or not
    const Snapshot& stored() const { return stored_; } // what the file holds
    std::vector<std::string> unsavedKeys() const;      // keys whose value differs from the file's, sorted
    // Keys whose rows could not be read at open and were dropped (their absence is now saved).
    const std::vector<std::string>& droppedKeys() const { return dropped_; }
    const std::filesystem::path& databasePath() const { return dbPath_; }

private:
    struct Db;
    SettingsStore(std::filesystem::path dbPath, std::unique_ptr<Db> db, Snapshot values);
    void markDirty(std::string_view key);
    bool writePending();

    std::filesystem::path dbPath_;
    std::unique_ptr<Db> db_; // owns the lock as well as the connection
    Snapshot values_;
    std::set<std::string, std::less<>> dirty_; // keys whose row must be rewritten or removed
    bool cleared_ = false;                     // deleteAll() since the last save
    Snapshot stored_;                          // the file's content as of the last save that went through
    SaveStatus status_;
    int batchDepth_ = 0;               // open Batch objects
    std::vector<std::string> dropped_; // see droppedKeys
};

} // namespace platform
