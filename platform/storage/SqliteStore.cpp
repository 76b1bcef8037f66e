/*
 * Keeps typed values in one SQLite table, on a file or in memory, and tells a damaged file from
 * one that is merely out of reach. OpenFile checks the file, brings its layout up to date through
 * Ready and, in WAL mode, starts a LogSyncer; memory stores have none. Get, Put and Delete reuse
 * statements prepared once, so callers must serialise their use of a store. For a commit synced
 * later, Begin lowers the connection's sync level, and EndLater has to raise it again before
 * another write may commit.
 */
#include "platform/storage/internal/SqliteStore.h"

#include <sqlite3.h>

#include <cmath>
#include <iterator>

#include "platform/core/Debug.h"

namespace platform {
namespace {

// Each entry moves the layout from version i to i + 1. Released entries never change; a new
// layout appends an entry that converts the previous one.
// A file whose layout version was reset keeps its table and its keys.
constexpr const char* kMigrations[] = {
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID",
};
// The columns of prefs as pragma_table_info lists them, primary key marked.
constexpr const char* kColumns = "key (key), kind, value";
// Follows the length of the list, so appending an entry is enough to make older files migrate.
constexpr int kLatestVersion = static_cast<int>(std::size(kMigrations));

SqliteStore::Status Classify(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? SqliteStore::Status::Damaged
                                                                 : SqliteStore::Status::Unavailable;
}

// Setting up the layout fails for a file that is busy or cannot be written (left alone) or for a
// file whose tables are not ours (SQL errors, mismatches: damage, moved aside).
SqliteStore::Status ClassifyLayout(int rc) {
    int primary = rc & 0xff;
    // Plain SQL errors count as damage here, unlike in Classify: a table prefs without a kind
    // column gets past CREATE TABLE IF NOT EXISTS and then fails to prepare with SQLITE_ERROR.
    bool damaged = primary == SQLITE_ERROR || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
                   primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH || primary == SQLITE_CONSTRAINT;
    return damaged ? SqliteStore::Status::Damaged : SqliteStore::Status::Unavailable;
}

// Without a connection there is only the general text for the code.
std::string Reason(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Runs one statement to completion; the first column of the first row goes to `firstValue`.
int Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* st = nullptr;
    // Compiles only the first statement in `sql`, so callers with several steps make one call for
    // each.
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && firstValue) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Resets a shared statement however the caller leaves.
struct Statement {
    sqlite3_stmt* st;
    ~Statement() {
        // A SELECT left standing on its row would keep a read transaction open, which holds back
        // checkpoints.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

// The length is passed along, so a key or value with zero bytes inside is stored whole. SQLite
// makes its own copy.
void BindText(sqlite3_stmt* st, int index, const std::string& s) {
    sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// Expects the value in the column right after the kind: Get passes 0 and All passes 1.
StoredValue ReadValue(sqlite3_stmt* st, int kindColumn) {
    StoredValue v;
    // A number outside the enum matches no case below; the kind is kept as read and the value
    // fields stay at their defaults.
    v.kind = static_cast<StoredValue::Kind>(sqlite3_column_int(st, kindColumn));
    int col = kindColumn + 1;
    switch (v.kind) {
        case StoredValue::Kind::Int: v.i = sqlite3_column_int64(st, col); break;
        case StoredValue::Kind::Float:
            // SQLite keeps NaN as NULL.
            v.f = sqlite3_column_type(st, col) == SQLITE_NULL ? std::nan("") : sqlite3_column_double(st, col);
            break;
        case StoredValue::Kind::String: {
            const unsigned char* text = sqlite3_column_text(st, col);
            v.s.assign(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(st, col));
            break;
        }
    }
    return v;
}

}  // namespace

SqliteStore::SqliteStore(sqlite3* db, bool inMemory) : db_(db), inMemory_(inMemory) {}

SqliteStore::~SqliteStore() {
    // The hook holds a bare pointer to the syncer, so it is removed before the syncer goes.
    if (syncer_) sqlite3_wal_hook(db_, nullptr, nullptr);
    syncer_.reset();  // its connection closes first, so ours folds the log in as the last one
    // sqlite3_close refuses a connection that still has statements; finalizing a null one does
    // nothing.
    sqlite3_finalize(get_);
    sqlite3_finalize(put_);
    sqlite3_finalize(delete_);
    if (db_) sqlite3_close(db_);
}

int SqliteStore::latestSchemaVersion() { return kLatestVersion; }

Result<std::unique_ptr<SqliteStore>> SqliteStore::OpenFile(const std::string& path, Status* status) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owns the handle from here on, so every early return closes it, even after a failed open. The
    // reasons are copied into strings before that happens.
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, false));
    auto failAs = [&](Status kind, std::string reason) {
        *status = kind;
        return Failure{std::move(reason)};
    };
    auto fail = [&](int code) { return failAs(Classify(code), Reason(db, code)); };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    // A lock held by another process is waited for up to 200 ms; after that the file counts as
    // Unavailable, not as damaged.
    sqlite3_busy_timeout(db, 200);
    // SQLite may open a write-protected file read-only without an error although writing was asked
    // for.
    if (sqlite3_db_readonly(db, "main") == 1) return failAs(Status::Unavailable, "the file is read-only");
    std::string mode;
    if ((rc = Run(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal")
        Debug::LogWarning("store: write-ahead log unavailable here, using the " + mode + " journal");
    if ((rc = Run(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    std::string check;
    // Problems found come back as rows of text with a successful code; a sound file gives the
    // single row "ok".
    if ((rc = Run(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") return failAs(Status::Damaged, "integrity check failed: " + check);
    // A write lock now tells a folder we cannot write to before the game relies on it.
    if ((rc = Run(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc);
    if ((rc = Run(db, "COMMIT")) != SQLITE_OK) return fail(rc);
    if (Result<> ready = store->Ready(); !ready)
        return failAs(ClassifyLayout(sqlite3_extended_errcode(db)), ready.error());
    // Needed after Ready, because the statements also prepare against a table with extra columns
    // or another primary key. Without key as the primary key, INSERT OR REPLACE would add a second
    // row instead of replacing the first.
    if (Result<> ours = store->HasOurLayout(); !ours) return failAs(Status::Damaged, ours.error());
    // Comes after the statements above, which have already made SQLite create the log that
    // LogSyncer::Start opens.
    if (mode == "wal") {
        if (auto syncer = LogSyncer::Start(path)) {
            store->syncer_ = std::move(syncer).value();
            // The syncer's thread folds the log in, so no commit here waits for that. Under a
            // stream of writes its passive checkpoints never catch up with the log, which then
            // only starts over after one made here, between two writes.
            sqlite3_wal_hook(
                db,
                [](void* self, sqlite3* db, const char*, int pages) {
                    // Runs on the committing thread, after the commit. Setting a hook replaces
                    // SQLite's automatic checkpoint, so this and the syncer's thread are what keep
                    // the log short.
                    if (!static_cast<LogSyncer*>(self)->LogGrew(pages))
                        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                    // The commit is already made, and an error returned here would make its
                    // statement look failed, so the checkpoint's result is dropped.
                    return SQLITE_OK;
                },
                store->syncer_.get());
        } else {
            Debug::LogWarning("store: " + syncer.error() + "; every commit waits for the disk");
        }
    }
    *status = Status::Ok;
    return store;
}

// Gives a store even when setting it up failed; calls on a statement that was not prepared then
// fail with a message instead of crashing.
std::unique_ptr<SqliteStore> SqliteStore::OpenMemory() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, true));
    if (Result<> ready = store->Ready(); !ready)
        Debug::LogError("store: cannot set up the in-memory store: " + ready.error());
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::CopyToMemory(const SqliteStore& source) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, true));
    bool copied = false;
    if (sqlite3_backup* b = sqlite3_backup_init(db, "main", source.db_, "main")) {
        // -1 copies all pages in one step, so anything but SQLITE_DONE means the copy is
        // incomplete.
        copied = sqlite3_backup_step(b, -1) == SQLITE_DONE;
        // The finish stands on the left of && because it must run even when the step failed, to
        // release the backup.
        copied = sqlite3_backup_finish(b) == SQLITE_OK && copied;
    }
    // Migration runs on the copy, so an older layout is brought up to date without writing to the
    // source.
    if (copied && store->Ready()) return store;
    return nullptr;
}

std::unique_ptr<SqliteStore> SqliteStore::CopyFileToMemory(const std::string& path) {
    // A read-only folder has no room for the shared-memory index of the write-ahead log; then the
    // file is read as immutable, which skips any log left behind.
    const std::string immutable = "file:" + path + "?immutable=1";
    const std::pair<const char*, int> attempts[] = {
        {path.c_str(), SQLITE_OPEN_READONLY},
        {immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
    };
    for (auto [name, flags] : attempts) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name, &db, flags, nullptr);
        // Closes the connection at the end of each turn, also when opening it failed.
        SqliteStore source(db, false);
        if (rc != SQLITE_OK) continue;
        // SQLite may not read the file until the copy starts, so an open that succeeded can still
        // fail here and leave the turn to the next attempt.
        if (auto copy = CopyToMemory(source)) return copy;
    }
    return OpenMemory();
}

Result<> SqliteStore::Ready() {
    if (Result<> migrated = Migrate(); !migrated) return migrated;
    return Prepare();
}

Result<> SqliteStore::Migrate() {
    std::string text;
    int rc = Run(db_, "PRAGMA user_version", &text);
    if (rc != SQLITE_OK) return Failure{Reason(db_, rc)};
    // A new database has version 0, so with one migration the loop runs once, for v = 0, and sets
    // the version to 1. A version above the latest skips the loop and is left as it is.
    int version = std::atoi(text.c_str());
    if (version > kLatestVersion)
        Debug::LogWarning("store: written by a newer build (layout " + text + "), reading it as layout " +
                          std::to_string(kLatestVersion));
    for (int v = version; v < kLatestVersion; ++v) {
        std::string bump = "PRAGMA user_version=" + std::to_string(v + 1);
        // The step and its version number commit together, so a crash leaves the file wholly at
        // version v or wholly at v + 1.
        if ((rc = Run(db_, "BEGIN IMMEDIATE")) != SQLITE_OK || (rc = Run(db_, kMigrations[v])) != SQLITE_OK ||
            (rc = Run(db_, bump.c_str())) != SQLITE_OK || (rc = Run(db_, "COMMIT")) != SQLITE_OK) {
            // Taken before the ROLLBACK, which replaces the connection's message.
            Failure failure{Reason(db_, rc)};
            Run(db_, "ROLLBACK");
            return failure;
        }
    }
    return {};
}

// Builds one string from the columns in their order; pk is nonzero for a key column, so our table
// gives "key (key), kind, value". A missing table gives an empty string and fails the comparison.
Result<> SqliteStore::HasOurLayout() const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &st,
                           nullptr) != SQLITE_OK)
        return Failure{sqlite3_errmsg(db_)};
    std::string columns;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(st, 0);
        if (!columns.empty()) columns += ", ";
        columns += std::string(name ? reinterpret_cast<const char*>(name) : "") +
                   (sqlite3_column_int(st, 1) ? " (key)" : "");
    }
    sqlite3_finalize(st);
    if (columns == kColumns) return {};
    return Failure{"the table prefs has the columns [" + columns + "], not [" + kColumns + "]"};
}

Result<> SqliteStore::Prepare() {
    const char* sql[] = {
        "SELECT kind, value FROM prefs WHERE key = ?1",
        "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)",
        "DELETE FROM prefs WHERE key = ?1",
    };
    // In the same order as the statements above; the two lists are matched by index.
    sqlite3_stmt** targets[] = {&get_, &put_, &delete_};
    for (size_t i = 0; i < std::size(sql); ++i) {
        // On failure this pointer and those after it stay null, which Get, Put and Delete test
        // for.
        if (sqlite3_prepare_v3(db_, sql[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr) != SQLITE_OK)
            return Failure{sqlite3_errmsg(db_)};
    }
    return {};
}

Result<std::optional<StoredValue>> SqliteStore::Get(const std::string& key) const {
    if (!get_) return Failure{"the store is not set up"};
    Statement s{get_};
    BindText(get_, 1, key);
    int rc = sqlite3_step(get_);
    // The row is turned into a value before the guard resets the statement, which ends the life of
    // the column data.
    if (rc == SQLITE_ROW) return std::optional<StoredValue>(ReadValue(get_, 0));
    if (rc != SQLITE_DONE) return Failure{sqlite3_errmsg(db_)};
    return std::optional<StoredValue>();
}

Result<> SqliteStore::Put(const std::string& key, const StoredValue& value) {
    if (!put_) return Failure{"the store is not set up"};
    // Raises a sync level still owed from an earlier commit. If that fails the write is refused,
    // as it would otherwise commit without its sync. Inside a transaction this does nothing.
    if (Result<> ended = EndLater(); !ended) return ended;
    Statement s{put_};
    BindText(put_, 1, key);
    // The enumerator's number goes into the file, so renumbering Kind would change the meaning of
    // rows already stored.
    sqlite3_bind_int(put_, 2, static_cast<int>(value.kind));
    switch (value.kind) {
        case StoredValue::Kind::Int: sqlite3_bind_int64(put_, 3, value.i); break;
        case StoredValue::Kind::Float: sqlite3_bind_double(put_, 3, value.f); break;
        case StoredValue::Kind::String: BindText(put_, 3, value.s); break;
    }
    if (sqlite3_step(put_) == SQLITE_DONE) return {};
    return Failure{sqlite3_errmsg(db_)};
}

Result<> SqliteStore::Delete(const std::string& key) {
    if (!delete_) return Failure{"the store is not set up"};
    if (Result<> ended = EndLater(); !ended) return ended;
    Statement s{delete_};
    BindText(delete_, 1, key);
    // Deleting a key that is not there also ends in SQLITE_DONE and counts as success.
    if (sqlite3_step(delete_) == SQLITE_DONE) return {};
    return Failure{sqlite3_errmsg(db_)};
}

Result<> SqliteStore::DeleteAll() {
    if (Result<> ended = EndLater(); !ended) return ended;
    // Removes the rows only; the table, its layout version and the prepared statements stay
    // usable.
    int rc = Run(db_, "DELETE FROM prefs");
    if (rc == SQLITE_OK) return {};
    return Failure{Reason(db_, rc)};
}

// Without a syncer, Later behaves like AtCommit, since nobody would sync the log afterwards.
Result<> SqliteStore::Begin(Sync sync) {
    if (Result<> ended = EndLater(); !ended) return ended;
    int rc = SQLITE_OK;
    // In WAL mode, NORMAL commits without syncing the log; the syncer syncs it after.
    if (sync == Sync::Later && syncer_) {
        // Has to come before the BEGIN, because SQLite does not change the level inside a
        // transaction.
        if ((rc = Run(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Failure{Reason(db_, rc)};
        later_ = true;
    }
    // IMMEDIATE takes the write lock now, so a busy file shows here and not at the first write of
    // the group.
    if ((rc = Run(db_, "BEGIN IMMEDIATE")) == SQLITE_OK) return {};
    Failure failure{Reason(db_, rc)};
    static_cast<void>(EndLater());
    return failure;
}

Result<> SqliteStore::Commit() {
    int rc = Run(db_, "COMMIT");
    std::string reason = rc == SQLITE_OK ? "" : Reason(db_, rc);
    // Reported only once the commit is in the log, so the sync that follows covers it.
    if (rc == SQLITE_OK && later_) syncer_->Committed();
    Result<> ended = EndLater();
    if (rc != SQLITE_OK) return Failure{reason};
    return ended;
}

void SqliteStore::Rollback() {
    // SQLite ends the transaction by itself after some errors; a ROLLBACK would then only fail.
    if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
    static_cast<void>(EndLater());
}

// Kept as owed when it fails, so that the next write tries again, and fails rather than commit
// without its sync.
Result<> SqliteStore::EndLater() {
    // Only outside a transaction does the level apply to the next one.
    if (!later_ || !sqlite3_get_autocommit(db_)) return {};
    int rc = Run(db_, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return Failure{"cannot make commits durable again: " + Reason(db_, rc)};
    later_ = false;
    return {};
}

// Without a syncer nothing is owed: commits to a file do not put off their sync, and a memory
// store has no disk to wait for.
Result<> SqliteStore::WaitDurable() {
    if (!syncer_) return {};
    return syncer_->Wait();
}

std::optional<std::string> SqliteStore::TakeSyncFailure() {
    if (!syncer_) return std::nullopt;
    return syncer_->TakeFailure();
}

Result<> SqliteStore::Checkpoint() {
    if (inMemory_) return {};
    // Unlike the passive checkpoints, TRUNCATE waits for readers and writers within the busy
    // timeout and then cuts the log to zero length. On a file that is not in WAL mode it does
    // nothing and succeeds.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    return Failure{Reason(db_, rc)};
}

Result<std::vector<std::pair<std::string, StoredValue>>> SqliteStore::All() const {
    std::vector<std::pair<std::string, StoredValue>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &st, nullptr) !=
        SQLITE_OK)
        return Failure{sqlite3_errmsg(db_)};
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(st, 0);
        std::string k(key ? reinterpret_cast<const char*>(key) : "", sqlite3_column_bytes(st, 0));
        out.emplace_back(std::move(k), ReadValue(st, 1));
    }
    Result<std::vector<std::pair<std::string, StoredValue>>> all = std::move(out);
    // The rows read so far are dropped, so a caller gets the whole list or an error, not a part.
    if (rc != SQLITE_DONE) all = Failure{sqlite3_errmsg(db_)};
    sqlite3_finalize(st);
    return all;
}

}  // namespace platform
