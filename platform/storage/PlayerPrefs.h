#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

enum class StoreMode { Closed, File, Memory };

// The persistent key-value store: ints, floats and strings by key, kept in a SQLite file in the
// user data folder. Every Set and Delete is committed before it returns, so a crash or a power
// loss afterwards loses nothing. AtomicallySyncedLater is the one write that leaves the disk sync
// to the store's own thread; Save waits for it, then folds the write-ahead log into the file.
//
// Nothing here throws or fails the caller: a damaged file is moved aside (logged as an error) and
// a fresh store is used; when the folder or file cannot be written, the keys are kept in memory
// for the rest of the run (logged as an error), starting from whatever could still be read.
// Reading a key stored with another type gives the default. Used before Open, the store keeps its
// keys in memory until Open. Thread-safe.
class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens the store in `dataDir` (created when missing; empty: DataFolder::Default()), closing
    // the one open before. Returns where the keys now live.
    static StoreMode Open(const std::string& dataDir);
    // Waits for the writes synced later first.
    static void Close();
    static StoreMode mode();
    static std::string filePath();  // the database file; empty unless mode() is File

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Runs `writes` (Set and Delete calls of this thread) as one transaction: a crash or a kill
    // keeps all of them or none. Reads inside see the writes before them.
    static void Atomically(const std::function<void()>& writes);
    // Atomically for progress saved often (a board at each rest), which must not wait for the
    // disk: committed before it returns, so reads see it and a crash of the process keeps it, but
    // synced to the disk on the store's thread a few milliseconds later, so a power loss before
    // that loses it (never a write before it, never a part of it). Writes after it are ordered
    // after it, and an ordinary one reaching the disk takes it along. When that sync fails
    // (logged), the next write or Save moves the keys into memory, as a failed write does.
    static void AtomicallySyncedLater(const std::function<void()>& writes);
    // Waits until every write is on the disk, then flushes: false (logged) when a sync or the
    // file could not be brought up to date.
    static bool Save();

    // Every key and its value, in key order (for the state report); a key marked secret shows
    // "(secret)" in place of its value.
    static nlohmann::json ToJson();
    // The key holds a credential, which stays out of reports. Until the engine ends.
    static void MarkSecret(const std::string& key);
};

}  // namespace platform
