#pragma once
// Internal to platform/storage: the SQLite table behind PlayerPrefs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Result.h"
#include "platform/storage/internal/LogSyncer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

struct StoredValue {
    enum class Kind { Int = 0, Float = 1, String = 2 };
    Kind kind = Kind::Int;
    int64_t i = 0;
    double f = 0;
    std::string s;

    static StoredValue OfInt(int64_t v) { return {Kind::Int, v, 0, {}}; }
    static StoredValue OfFloat(double v) { return {Kind::Float, 0, v, {}}; }
    static StoredValue OfString(std::string v) { return {Kind::String, 0, 0, std::move(v)}; }
};

// One connection to a key-value table, in a file (WAL, synchronous=FULL, each write its own
// transaction) or in memory. Not thread-safe: PlayerPrefs serialises calls.
class SqliteStore {
public:
    enum class Status { Ok, Damaged, Unavailable };
    // When a commit reaches the disk: before Commit returns, or soon after on the syncer's
    // thread (in the log already, so only a power loss can take it, with every commit after it).
    enum class Sync { AtCommit, Later };

    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens or creates the file and brings its layout up to date. A failure has the reason and
    // sets `status` to Damaged (not a database, corrupt, or tables that do not match ours) or
    // Unavailable (cannot open or write, busy).
    static Result<std::unique_ptr<SqliteStore>> OpenFile(const std::string& path, Status* status);
    // An empty store in memory. Never fails short of running out of memory.
    [[nodiscard]] static std::unique_ptr<SqliteStore> OpenMemory();
    // A store in memory that starts as a copy of `source`; null when it cannot be read.
    [[nodiscard]] static std::unique_ptr<SqliteStore> CopyToMemory(const SqliteStore& source);
    // A store in memory that starts as a copy of the file, read without writing to its folder;
    // empty when the file cannot be read.
    [[nodiscard]] static std::unique_ptr<SqliteStore> CopyFileToMemory(const std::string& path);

    bool inMemory() const { return inMemory_; }

    // nullopt when the key is missing.
    Result<std::optional<StoredValue>> Get(const std::string& key) const;
    Result<> Put(const std::string& key, const StoredValue& value);
    Result<> Delete(const std::string& key);
    Result<> DeleteAll();
    // An explicit transaction: the writes up to Commit are kept together or not at all. A store
    // in memory, or one whose log cannot be synced apart, commits Later as AtCommit.
    Result<> Begin(Sync sync = Sync::AtCommit);
    Result<> Commit();
    void Rollback();
    // Blocks until every commit is on the disk; the failure of a later sync since the last call.
    Result<> WaitDurable();
    // That failure without waiting; nullopt when there was none.
    std::optional<std::string> TakeSyncFailure();
    // Moves the write-ahead log into the main file.
    Result<> Checkpoint();
    Result<std::vector<std::pair<std::string, StoredValue>>> All() const;

    static int latestSchemaVersion();

private:
    SqliteStore(sqlite3* db, bool inMemory);
    // Migrate, then Prepare.
    Result<> Ready();
    Result<> Prepare();
    Result<> Migrate();
    // Whether the table has the columns this build reads and writes.
    Result<> HasOurLayout() const;
    // Back to synchronous=FULL after a transaction that synced later.
    Result<> EndLater();

    sqlite3* db_ = nullptr;
    bool inMemory_ = false;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::unique_ptr<LogSyncer> syncer_;  // stopped before the connection closes
    bool later_ = false;                 // the open transaction syncs later
};

}  // namespace platform
