/*
 * Runs one background thread that syncs the write-ahead log and folds it into the database, so
 * that the committing thread need not wait for either. Committed and LogGrew record the work under
 * the mutex and wake the thread; Run does it with the mutex released and then records the outcome.
 * Wait blocks until nothing is owed and hands over the first failure kept, which TakeFailure
 * fetches without blocking. The log must exist before Start, which opens it without creating it.
 */
#include "platform/storage/internal/LogSyncer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/core/Debug.h"

namespace platform {
namespace {

// SQLite's own default for folding the log into the file.
constexpr int kCheckpointPages = 1000;
constexpr int kOverdueCheckpointPages = 4 * kCheckpointPages;

// Read once by each constructor, so a change reaches only the syncers started after it.
std::atomic<LogSyncer::SyncCall> syncCall{nullptr};

}  // namespace

void LogSyncer::SetSyncCall(SyncCall call) { syncCall = call; }

Result<std::unique_ptr<LogSyncer>> LogSyncer::Start(const std::string& database) {
    const std::string log = database + "-wal";
    // Our own descriptor on the log: syncing it syncs the file, whoever wrote it. SQLite keeps no
    // locks on the log, so closing it later releases none of theirs.
    int fd = open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failure{"cannot open " + log + ": " + std::strerror(errno)};
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails; it carries the message and
        // still has to be closed.
        std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        close(fd);
        return Failure{"cannot open a second connection to " + database + ": " + reason};
    }
    return std::unique_ptr<LogSyncer>(new LogSyncer(fd, db, database));
}

LogSyncer::LogSyncer(int logFd, sqlite3* checkpointDb, std::string database)
    : logFd_(logFd), checkpointDb_(checkpointDb), database_(std::move(database)) {
    SyncCall call = syncCall;
    sync_ = call ? call : ::fdatasync;
    thread_ = std::thread([this] { Run(); });
}

LogSyncer::~LogSyncer() {
    // The order matters: owed work is finished, then the thread is told to stop and joined, and
    // only then are the two handles it uses closed.
    static_cast<void>(Wait());  // a failure is logged where it happens
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(checkpointDb_);
    close(logFd_);
}

void LogSyncer::Committed() {
    {
        std::lock_guard lock(mutex_);
        ++committed_;
    }
    wake_.notify_one();
}

// At 999 pages nothing happens, from 1000 to 3999 the thread is asked for a checkpoint, and from
// 4000 the false tells the caller to make one itself.
bool LogSyncer::LogGrew(int pages) {
    if (pages >= kOverdueCheckpointPages) return false;
    if (pages < kCheckpointPages) return true;
    {
        std::lock_guard lock(mutex_);
        checkpointWanted_ = true;
    }
    wake_.notify_one();
    return true;
}

bool LogSyncer::Idle() const { return synced_ == committed_ && !checkpointWanted_ && !working_; }

Result<> LogSyncer::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return Idle(); });
    // Taking the failure clears it, so each one is reported once, here or by TakeFailure.
    std::optional<std::string> failure = std::exchange(failure_, std::nullopt);
    if (failure) return Failure{*failure};
    return {};
}

std::optional<std::string> LogSyncer::TakeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::nullopt);
}

void LogSyncer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !Idle(); });
        if (synced_ != committed_) {
            // One sync covers every commit made before it starts.
            uint64_t target = committed_;
            working_ = true;
            lock.unlock();
            int rc = sync_(logFd_);
            // Read before the mutex is taken again, which might change errno.
            int error = errno;
            lock.lock();
            working_ = false;
            // Set even when the sync failed, so that waiters are released; the failure reaches
            // them through failure_. With 3 commits at the start and 5 by now, synced_ becomes 3
            // and the loop syncs again.
            synced_ = target;
            if (rc != 0) {
                std::string reason = "syncing " + database_ + "-wal failed: " + std::strerror(error);
                Debug::LogError("store: " + reason);
                if (!failure_) failure_ = reason;
            }
        } else if (checkpointWanted_) {
            checkpointWanted_ = false;
            working_ = true;
            lock.unlock();
            // Passive: the other connection's readers and writers go on meanwhile.
            int rc = sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                               nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                Debug::LogError("store: folding the log into " + database_ +
                                " failed: " + sqlite3_errmsg(checkpointDb_));
            lock.lock();
            working_ = false;
        } else if (stopping_) {
            return;
        }
        if (Idle()) idle_.notify_all();
    }
}

}  // namespace platform
