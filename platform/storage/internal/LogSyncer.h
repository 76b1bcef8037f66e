#pragma once
// Internal to platform/storage: the thread that brings a store's write-ahead log to the disk after
// commits that did not wait for it, and folds the log into the file when it has grown.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/Result.h"

struct sqlite3;

namespace platform {

class LogSyncer {
public:
    // fdatasync, or what a test puts in its place to make the sync fail. Set while no store is open.
    using SyncCall = int (*)(int fd);
    static void SetSyncCall(SyncCall call);  // null: fdatasync

    // `database` is a file in WAL mode that an open connection holds (and so keeps its log in
    // place until it closes). The syncer is stopped before that connection closes.
    static Result<std::unique_ptr<LogSyncer>> Start(const std::string& database);
    // Finishes the work asked for so far.
    ~LogSyncer();
    LogSyncer(const LogSyncer&) = delete;
    LogSyncer& operator=(const LogSyncer&) = delete;

    // A commit that left the log unsynced has just been made.
    void Committed();
    // The log holds `pages` pages after a commit; past a limit it is folded into the file here.
    // False when it has grown so far past it that the committing thread should fold it in itself.
    [[nodiscard]] bool LogGrew(int pages);
    // Blocks until every commit so far is on the disk and no checkpoint runs. Gives the first
    // failed sync since the last Wait or TakeFailure.
    Result<> Wait();
    // That failure without waiting; nullopt when there was none.
    std::optional<std::string> TakeFailure();

private:
    LogSyncer(int logFd, sqlite3* checkpointDb, std::string database);
    void Run();
    bool Idle() const;

    const int logFd_;
    sqlite3* const checkpointDb_;  // a connection of its own, used only by the thread
    const std::string database_;
    SyncCall sync_;

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    uint64_t committed_ = 0, synced_ = 0;
    bool checkpointWanted_ = false, working_ = false, stopping_ = false;
    std::optional<std::string> failure_;
    std::thread thread_;
};

}  // namespace platform
