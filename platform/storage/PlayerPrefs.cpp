/*
 * Keeps one process-wide store behind static calls and turns its failures into log entries and
 * fallbacks. Single writes go through Write and groups through Transaction; both hold the state's
 * mutex and first pick up a sync failure left by the store's thread. When a write to the file
 * fails, MoveIntoMemory swaps in a memory store and the write is run again there. Open settles on
 * the file, a fresh file in place of a damaged one, or memory, and drops whatever store was in use
 * before.
 */
#include "platform/storage/PlayerPrefs.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "platform/core/Debug.h"
#include "platform/core/RunState.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/internal/SqliteStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct PrefsState {
    // Recursive: the writes of Atomically take it again.
    std::recursive_mutex mutex;
    // Null while closed. It is replaced as a whole when the keys move into memory, so a reference
    // from Current must not be used across a write that can cause the move.
    std::unique_ptr<SqliteStore> store;
    // Set only while the store is on a file; every way into memory leaves it empty.
    std::string path;
    bool warnedUnopened = false;
    std::set<std::string> secretKeys;
};

// The callback is handed over once, on the first call. It closes the store and forgets the warning
// and the secret marks, which Close alone keeps.
PrefsState& state() {
    static PrefsState s;
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] {
        PlayerPrefs::Close();
        std::lock_guard lock(state().mutex);
        state().warnedUnopened = false;
        state().secretKeys.clear();
    });
    return s;
}

// Makes a memory store on demand, so callers need no null check. They must hold the mutex. This
// also applies after Close, not just before the first Open.
SqliteStore& Current(PrefsState& s) {
    if (!s.store) {
        if (!s.warnedUnopened)
            Debug::LogWarning("store: used before PlayerPrefs::Open; keys are kept in memory until it opens");
        s.warnedUnopened = true;
        s.store = SqliteStore::OpenMemory();
    }
    return *s.store;
}

// Renames the damaged file and its journal files so that the fresh store cannot replay a stale
// write-ahead log. Gives the new name of the main file.
Result<std::string> MoveAside(const std::string& file) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string base = file + ".damaged-" + stamp;
    std::string aside = base;
    // A second damaged file within the same second gets the ending "-2", the next one "-3", so no
    // earlier copy is overwritten.
    for (int n = 2; fs::exists(aside); ++n) aside = base + "-" + std::to_string(n);
    std::error_code ec;
    // The main file goes first: if this fails, nothing has moved and its journal files still lie
    // beside it.
    fs::rename(file, aside, ec);
    if (ec) return Failure{ec.message()};
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = file + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, aside + suffix, ec);
        // A journal file that cannot be renamed may be deleted instead, since the one thing that
        // matters is that none stays next to the new database.
        if (ec) fs::remove(side, ec);
        if (ec) return Failure{"cannot remove " + side + ": " + ec.message()};
    }
    return aside;
}

// An absent key and a failed read both give nullopt, so the getters fall back to their default
// either way; only the failure is logged.
std::optional<StoredValue> Read(const std::string& key) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    Result<std::optional<StoredValue>> v = Current(s).Get(key);
    if (!v) {
        Debug::LogError("store: cannot read key '" + key + "': " + v.error());
        return std::nullopt;
    }
    return std::move(v).value();
}

// The file no longer keeps what it is given: the rest of the run reads and writes a copy in
// memory, so that it still reads back what it wrote.
void MoveIntoMemory(PrefsState& s, const std::string& what, const std::string& reason) {
    Debug::LogError("store: " + what + " failed on " + s.path + " (" + reason +
                    "); keys are kept in memory for the rest of this run");
    // The old store stays alive until the copy is made. A copy that fails is null, and an empty
    // memory store takes its place.
    auto copy = SqliteStore::CopyToMemory(*s.store);
    s.store = copy ? std::move(copy) : SqliteStore::OpenMemory();
    s.path.clear();
}

// A sync that failed on the syncer's thread moves the store before the next write relies on it.
void TakeSyncFailure(PrefsState& s) {
    if (!s.store) return;
    if (std::optional<std::string> failure = s.store->TakeSyncFailure())
        MoveIntoMemory(s, "syncing a save later", *failure);
}

// The operation may run twice, first on the file and then on the memory store that replaces it, so
// it must give the same result when repeated.
void Write(const std::string& what, const std::function<Result<>(SqliteStore&)>& op) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    TakeSyncFailure(s);
    Result<> done = op(Current(s));
    if (done) return;
    // There is nowhere further to fall back to, so the write is dropped with a log entry.
    if (s.store->inMemory()) {
        Debug::LogError("store: " + what + " failed: " + done.error());
        return;
    }
    MoveIntoMemory(s, what, done.error());
    if (Result<> again = op(*s.store); !again)
        Debug::LogError("store: " + what + " failed: " + again.error());
}

void Put(const std::string& key, const StoredValue& v) {
    Write("writing key '" + key + "'", [&](SqliteStore& st) { return st.Put(key, v); });
}

void Transaction(const std::function<void()>& writes, SqliteStore::Sync sync) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    TakeSyncFailure(s);
    // Remembered for the comparison below, because a failing write inside the group replaces
    // s.store.
    SqliteStore* store = &Current(s);
    // SQLite refuses a BEGIN inside a transaction, so a nested call logs that, its writes join the
    // outer transaction, and the commit is left to the outer call.
    Result<> began = store->Begin(sync);
    if (!began)
        Debug::LogError("store: cannot start a transaction: " + began.error() + "; writing key by key");
    // The mutex stays held throughout, so writes of other threads cannot slip into this
    // transaction.
    writes();
    // A write that failed moved the keys into memory; the file's transaction went with it.
    if (!began || s.store.get() != store) return;
    if (Result<> done = store->Commit(); !done) {
        Debug::LogError("store: committing a transaction failed: " + done.error());
        // A COMMIT that fails can leave the transaction open, and the next Begin would then be
        // refused.
        store->Rollback();
    }
}

}  // namespace

void PlayerPrefs::Atomically(const std::function<void()>& writes) {
    Transaction(writes, SqliteStore::Sync::AtCommit);
}

void PlayerPrefs::AtomicallySyncedLater(const std::function<void()>& writes) {
    Transaction(writes, SqliteStore::Sync::Later);
}

StoreMode PlayerPrefs::Open(const std::string& dataDir) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    // Closed before the new store opens, so that reopening the same file does not compete with the
    // connection being replaced.
    s.store.reset();
    s.path.clear();
    std::string dir = dataDir.empty() ? DataFolder::Default() : dataDir;
    std::string file = (fs::path(dir) / kFileName).string();

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Debug::LogError("store: cannot create the data folder " + dir + " (" + ec.message() +
                        "); keys are kept in memory for this run");
        s.store = SqliteStore::OpenMemory();
        return StoreMode::Memory;
    }

    SqliteStore::Status status = SqliteStore::Status::Ok;
    auto store = SqliteStore::OpenFile(file, &status);
    // Only damage leads to a new file; one that is busy or read-only stays where it is and is
    // handled further down.
    if (!store && status == SqliteStore::Status::Damaged) {
        Result<std::string> aside = MoveAside(file);
        if (!aside) {
            Debug::LogError("store: " + file + " is damaged (" + store.error() +
                            ") and cannot be moved aside (" + aside.error() +
                            "); keys are kept in memory for this run");
            s.store = SqliteStore::OpenMemory();
            return StoreMode::Memory;
        }
        Debug::LogError("store: " + file + " is damaged (" + store.error() + "); moved it to " +
                        aside.value() + " and started a fresh store");
        // The name is free now, so this creates an empty database. If that fails too, the memory
        // fallback below takes over.
        store = SqliteStore::OpenFile(file, &status);
    }
    if (!store) {
        Debug::LogError("store: cannot open " + file + " for writing (" + store.error() +
                        "); keys are kept in memory for this run");
        // Keys that can still be read from the file are available for this run, while changes to
        // them stay in memory.
        s.store = SqliteStore::CopyFileToMemory(file);
        return StoreMode::Memory;
    }
    s.store = std::move(store).value();
    s.path = file;
    return StoreMode::File;
}

void PlayerPrefs::Close() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    s.store.reset();  // waits for the saves synced later; the last connection folds the log in
    s.path.clear();
}

StoreMode PlayerPrefs::mode() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.store) return StoreMode::Closed;
    return s.store->inMemory() ? StoreMode::Memory : StoreMode::File;
}

std::string PlayerPrefs::filePath() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    return s.path;
}

// Nothing is converted between kinds: a key stored as a float or string gives the default. With a
// 32-bit int, a stored 3000000000 comes back as 2147483647.
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto v = Read(key);
    if (!v || v->kind != StoredValue::Kind::Int) return defaultValue;
    // A file written elsewhere may hold 64-bit numbers; they saturate instead of wrapping.
    return static_cast<int>(
        std::clamp<int64_t>(v->i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, StoredValue::OfInt(value)); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto v = Read(key);
    return v && v->kind == StoredValue::Kind::Float ? static_cast<float>(v->f) : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, StoredValue::OfFloat(value)); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto v = Read(key);
    return v && v->kind == StoredValue::Kind::String ? v->s : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Put(key, StoredValue::OfString(value));
}

// True for a key of any kind, so GetInt may still give its default for it. A failed read counts as
// absent.
bool PlayerPrefs::HasKey(const std::string& key) { return Read(key).has_value(); }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Write("deleting key '" + key + "'", [&](SqliteStore& st) { return st.Delete(key); });
}

void PlayerPrefs::DeleteAll() {
    Write("deleting all keys", [](SqliteStore& st) { return st.DeleteAll(); });
}

// In memory mode both steps succeed without doing anything, so the result is true; only the call
// that discovers a failed sync and moves the keys gives false for it.
bool PlayerPrefs::Save() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    // Also collects the failure of an earlier sync that no write has picked up yet, so the move
    // into memory happens once.
    if (Result<> durable = Current(s).WaitDurable(); !durable) {
        MoveIntoMemory(s, "syncing a save later", durable.error());
        return false;
    }
    Result<> flushed = s.store->Checkpoint();
    if (!flushed) Debug::LogError("store: cannot flush " + s.path + ": " + flushed.error());
    return flushed.ok();
}

nlohmann::json PlayerPrefs::ToJson() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    nlohmann::json out = nlohmann::json::object();
    // Does not go through Current, so a report on a closed store is an empty object and creates no
    // memory store.
    if (!s.store) return out;
    auto all = s.store->All();
    if (!all) {
        Debug::LogError("store: cannot list keys: " + all.error());
        return out;
    }
    for (auto& [key, v] : all.value()) {
        // Checked before the value is looked at, so the report does not show the kind of a secret
        // either.
        if (s.secretKeys.contains(key)) {
            out[key] = "(secret)";
            continue;
        }
        switch (v.kind) {
            case StoredValue::Kind::Int: out[key] = v.i; break;
            case StoredValue::Kind::Float: out[key] = v.f; break;
            case StoredValue::Kind::String: out[key] = v.s; break;
        }
    }
    return out;
}

// Only the name is recorded: the key need not exist yet, and the mark outlasts Close and Open.
void PlayerPrefs::MarkSecret(const std::string& key) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    s.secretKeys.insert(key);
}

}  // namespace platform
