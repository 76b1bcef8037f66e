#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/internal/LogSyncer.h"
#include "tests/support/TempFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// A sync of the log that waits until the test opens the gate (at most 10 s), then syncs.
std::atomic<bool> gateOpen{true};
std::atomic<int> syncsDone{0};
int GatedSync(int fd) {
    for (int i = 0; i < 10000 && !gateOpen; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int rc = fdatasync(fd);
    ++syncsDone;
    return rc;
}
int FailingSync(int) {
    errno = EIO;
    return -1;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        listener_ = Debug::AddMessageListener([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors_.push_back(m);
        });
    }
    void TearDown() override {
        PlayerPrefs::Close();
        LogSyncer::SetSyncCall(nullptr);
        Debug::RemoveMessageListener(listener_);
    }
    fs::path file() const { return dir_ / PlayerPrefs::kFileName; }
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
        return out;
    }

    using Ack = std::function<void(int)>;
    // Runs `writer` in a child process on the store; it calls `ack(i)` once write i has returned.
    // The child is killed `delayMs` after an acknowledgement of at least `killAfter`; gives the
    // last index it acknowledged, or -1 when it was not killed.
    int KillWriter(int killAfter, int delayMs, const std::function<void(const Ack&)>& writer) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        pid_t pid = fork();
        if (pid < 0) return -1;
        if (pid == 0) {
            close(fds[0]);
            if (PlayerPrefs::Open(dir_.string()) != StoreMode::File) _exit(2);
            writer([fd = fds[1]](int i) {
                if (write(fd, &i, sizeof i) != sizeof i) _exit(4);
            });
            _exit(0);
        }
        close(fds[1]);
        int last = -1, value = 0;
        while (last < killAfter && read(fds[0], &value, sizeof value) == sizeof value) last = value;
        usleep(delayMs * 1000);
        kill(pid, SIGKILL);
        while (read(fds[0], &value, sizeof value) == sizeof value) last = value;  // acks sent before the kill
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) return last;
        ADD_FAILURE() << "writer ended on its own with status " << status;
        return -1;
    }

    testing_support::TempFolder temp_;
    fs::path root_ = temp_.path(), dir_ = root_ / "data";
    int listener_ = 0;
    std::vector<std::string> errors_;
};

TEST_F(PlayerPrefsTest, ValuesSurviveReopenAndKeepTheirType) {
    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    EXPECT_EQ(PlayerPrefs::filePath(), file().string());
    PlayerPrefs::SetInt("int", -2147483647 - 1);
    PlayerPrefs::SetFloat("float", 0.1f);
    PlayerPrefs::SetFloat("inf", -INFINITY);
    PlayerPrefs::SetFloat("nan", NAN);
    PlayerPrefs::SetString("text", std::string("ジェリー\0tail", 16));
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetInt("replaced", 1);
    PlayerPrefs::SetString("replaced", "now a string");
    PlayerPrefs::SetInt("gone", 5);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::DeleteKey("never there");
    PlayerPrefs::SetString("key with 'quotes'; DROP TABLE prefs; --", "x");
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::mode(), StoreMode::Closed);

    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    EXPECT_EQ(PlayerPrefs::GetInt("int"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -INFINITY);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetString("text"), std::string("ジェリー\0tail", 16));
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetString("replaced"), "now a string");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetString("key with 'quotes'; DROP TABLE prefs; --"), "x");

    // Another type, or no key at all, reads as the default.
    EXPECT_EQ(PlayerPrefs::GetInt("replaced", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("int", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("float", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);

    PlayerPrefs::SetString("token", "s3cr3t");
    PlayerPrefs::MarkSecret("token");
    nlohmann::json j = PlayerPrefs::ToJson();
    EXPECT_EQ(j["int"], -2147483647 - 1);
    EXPECT_EQ(j["replaced"], "now a string");
    EXPECT_FALSE(j.contains("gone"));
    EXPECT_EQ(j["token"], "(secret)");
    EXPECT_EQ(PlayerPrefs::GetString("token"), "s3cr3t");

    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("int"));
    PlayerPrefs::Close();
    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    EXPECT_TRUE(PlayerPrefs::ToJson().empty());
    EXPECT_TRUE(errors_.empty());
}

// The writer acknowledges each index once its writes returned; it is killed mid-burst.
TEST_F(PlayerPrefsTest, KilledWriterLosesNoAcknowledgedWrite) {
    int last = KillWriter(40, 0, [](const Ack& ack) {
        for (int i = 0; i < 1000000; ++i) {
            PlayerPrefs::SetInt("int." + std::to_string(i), i);
            PlayerPrefs::SetString("text." + std::to_string(i), "value " + std::to_string(i));
            PlayerPrefs::SetInt("counter", i);
            ack(i);
        }
    });
    ASSERT_GE(last, 40);

    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(PlayerPrefs::GetInt("int." + std::to_string(i), -1), i);
        ASSERT_EQ(PlayerPrefs::GetString("text." + std::to_string(i)), "value " + std::to_string(i));
    }
    EXPECT_GE(PlayerPrefs::GetInt("counter", -1), last);
    EXPECT_TRUE(errors_.empty());
}

// Pairs of keys written together are read back together, whenever the writer is killed. The
// writer acknowledges each batch, so a loaded machine cannot kill it before its first one. A
// batch synced later is acknowledged as soon as it returns: only a power loss may take it.
TEST_F(PlayerPrefsTest, AtomicWritesSurviveAKillTogetherOrNotAtAll) {
    for (auto transaction : {&PlayerPrefs::Atomically, &PlayerPrefs::AtomicallySyncedLater}) {
        for (int round = 0; round < 4; ++round) {
            int acked = KillWriter(0, 5 + 17 * round, [transaction](const Ack& ack) {
                for (int i = PlayerPrefs::GetInt("a") + 1; i < 100000000; ++i) {
                    transaction([i] {
                        PlayerPrefs::SetInt("a", i);
                        if (PlayerPrefs::GetInt("a") != i) _exit(3);  // reads see the batch
                        PlayerPrefs::SetString("b", std::to_string(i));
                    });
                    ack(i);
                }
            });
            bool later = transaction == &PlayerPrefs::AtomicallySyncedLater;
            ASSERT_GT(acked, 0) << "round " << round << ", synced later " << later;
            ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
            int a = PlayerPrefs::GetInt("a", -1);
            EXPECT_GE(a, acked) << "round " << round << ", synced later " << later;
            EXPECT_EQ(PlayerPrefs::GetString("b"), std::to_string(a)) << "round " << round;
            PlayerPrefs::Close();
        }
    }
    EXPECT_TRUE(errors_.empty());
}

// Saves synced later neither wait for the disk nor let reads wait; they keep their order with
// ordinary writes, the newest wins, and Save and Close wait for their sync.
TEST_F(PlayerPrefsTest, SavesSyncedLaterKeepTheirOrderWithoutWaiting) {
    LogSyncer::SetSyncCall(GatedSync);
    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    gateOpen = false;
    syncsDone = 0;
    auto save = [](int board) {
        PlayerPrefs::AtomicallySyncedLater([board] {
            PlayerPrefs::SetInt("board", board);
            PlayerPrefs::SetString("board.text", std::to_string(board));
        });
    };
    save(1);
    ASSERT_EQ(syncsDone, 0) << "the save waited for the sync of the log";
    EXPECT_EQ(PlayerPrefs::GetInt("board"), 1);
    for (int board = 2; board <= 5; ++board) save(board);
    PlayerPrefs::SetInt("points", 99);
    PlayerPrefs::SetInt("board", 6);
    save(7);
    EXPECT_EQ(PlayerPrefs::GetString("board.text"), "7");
    EXPECT_EQ(syncsDone, 0) << "a write waited for the sync of the log";

    gateOpen = true;
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_GE(syncsDone, 1);

    gateOpen = false;
    save(8);
    PlayerPrefs::SetInt("board", 9);
    int before = syncsDone;
    std::thread opener([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gateOpen = true;
    });
    PlayerPrefs::Close();
    EXPECT_GT(syncsDone, before) << "Close did not wait for the sync";
    opener.join();

    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    EXPECT_EQ(PlayerPrefs::GetInt("board"), 9);
    EXPECT_EQ(PlayerPrefs::GetString("board.text"), "8");
    EXPECT_EQ(PlayerPrefs::GetInt("points"), 99);
    EXPECT_TRUE(errors_.empty());
}

// A stream of saves synced later still keeps the write-ahead log bounded: folded into the file
// and started over, though no commit waits for the checkpoint of the store's thread.
TEST_F(PlayerPrefsTest, StreamOfSavesSyncedLaterKeepsTheLogBounded) {
    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    const std::string board(6000, 'b');  // three pages a save: 36 MB of log over the stream
    for (int i = 0; i < 3000; ++i)
        PlayerPrefs::AtomicallySyncedLater(
            [&] { PlayerPrefs::SetString("board", board + std::to_string(i)); });
    EXPECT_LT(fs::file_size(file().string() + "-wal"), 20u << 20);
    PlayerPrefs::Close();
    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    EXPECT_EQ(PlayerPrefs::GetString("board"), board + "2999");
    EXPECT_TRUE(errors_.empty());
}

// A sync that fails on the store's thread is logged, Save reports it, and the run goes on in
// memory with what it wrote, as after a failed write; the file keeps what it had.
TEST_F(PlayerPrefsTest, FailedLaterSyncMovesTheRunIntoMemory) {
    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::Close();
    LogSyncer::SetSyncCall(FailingSync);
    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    PlayerPrefs::AtomicallySyncedLater([] { PlayerPrefs::SetInt("board", 3); });
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::mode(), StoreMode::Memory);
    EXPECT_EQ(PlayerPrefs::GetInt("board"), 3);
    PlayerPrefs::SetInt("after", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 4);
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[0].find("Input/output error"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[1].find("kept in memory"), std::string::npos) << errors_[1];

    PlayerPrefs::Close();
    LogSyncer::SetSyncCall(nullptr);
    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("after"));
}

TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideAndAFreshStoreUsed) {
    // A real store spanning several pages, to cut short.
    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    for (int i = 0; i < 40; ++i)
        PlayerPrefs::SetString("key." + std::to_string(i), std::string(600, 'a' + i % 26));
    PlayerPrefs::Close();
    const std::string good = ReadFile(file());
    ASSERT_GT(good.size(), 16384u);

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", std::string(8192, '\xA5')},
        {"header only", good.substr(0, 60)},
        {"cut after two pages", good.substr(0, 8192)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        for (auto& p : MovedAside()) fs::remove(p);
        WriteFile(file(), c.bytes);

        ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
        EXPECT_FALSE(PlayerPrefs::HasKey("key.0"));
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("damaged"), std::string::npos) << errors_[0];
        auto aside = MovedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.bytes);

        PlayerPrefs::SetInt("after", 1);
        PlayerPrefs::Close();
        ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
        PlayerPrefs::Close();
    }
}

void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_free(message);
    sqlite3_close(db);
}

// A valid database whose tables are not ours is damage: moved aside, and the records of this run
// are saved in a fresh store.
TEST_F(PlayerPrefsTest, TablesOfAnotherLayoutAreMovedAside) {
    const char* cases[] = {
        "CREATE TABLE other (x); PRAGMA user_version=1",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); PRAGMA user_version=1",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, extra NOT NULL) "
        "WITHOUT ROWID; PRAGMA user_version=1",
        "CREATE TABLE prefs (name TEXT, kind INTEGER, value); PRAGMA user_version=0",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        errors_.clear();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        RunSql(file(), sql);

        ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("damaged"), std::string::npos) << errors_[0];
        auto aside = MovedAside();
        ASSERT_EQ(aside.size(), 1u);
        const std::string table(sql, std::string(sql).find(';'));
        EXPECT_NE(ReadFile(aside[0]).find(table), std::string::npos) << "the moved file keeps its table";
        PlayerPrefs::SetInt("after", 1);
        PlayerPrefs::Close();
        ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
        PlayerPrefs::Close();
    }
}

// A layout version reset to 0 over our own table: the keys are kept.
TEST_F(PlayerPrefsTest, ResetLayoutVersionKeepsTheKeys) {
    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    PlayerPrefs::SetInt("stage", 12);
    PlayerPrefs::Close();
    RunSql(file(), "PRAGMA user_version=0");

    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    EXPECT_EQ(PlayerPrefs::GetInt("stage"), 12);
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(errors_.empty());
}

// Root ignores permission bits, so the folder is made impossible to create: its parent is a file.
TEST_F(PlayerPrefsTest, FolderThatCannotBeCreatedKeepsKeysInMemory) {
    WriteFile(root_ / "not-a-folder", "x");
    fs::path dir = root_ / "not-a-folder" / "data";
    EXPECT_EQ(PlayerPrefs::Open(dir.string()), StoreMode::Memory);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("in memory"), std::string::npos) << errors_[0];
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetString("name", "jelly");
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "jelly");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::ToJson().size(), 2u);
    EXPECT_EQ(errors_.size(), 1u);
}

// A disk that fills up during the run (a file size limit, which binds root too): the writer goes
// on in memory and reads back everything it wrote; the file keeps what was committed before.
TEST_F(PlayerPrefsTest, FullDiskMovesTheRunIntoMemory) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        if (PlayerPrefs::Open(dir_.string()) != StoreMode::File) _exit(10);
        rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
        const std::string big(1000, 'j');
        for (int i = 0; i < 200; ++i) PlayerPrefs::SetString("key." + std::to_string(i), big);
        if (PlayerPrefs::mode() != StoreMode::Memory) _exit(12);
        for (int i = 0; i < 200; ++i)
            if (PlayerPrefs::GetString("key." + std::to_string(i)) != big) _exit(13);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed check " << WEXITSTATUS(status);

    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    EXPECT_TRUE(PlayerPrefs::HasKey("key.0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("key.199"));
    EXPECT_TRUE(errors_.empty());
}

// A read-only folder holding a store: its keys still read, new ones live in memory, the file is
// left as it was. Run in a child that gives up root, since root may write anywhere.
TEST_F(PlayerPrefsTest, ReadOnlyFolderReadsTheStoreAndWritesInMemory) {
    ASSERT_EQ(PlayerPrefs::Open(dir_.string()), StoreMode::File);
    PlayerPrefs::SetInt("kept", 7);
    PlayerPrefs::Close();
    const std::string before = ReadFile(file());
    chmod(root_.c_str(), 0755);
    chmod(file().c_str(), 0444);
    chmod(dir_.c_str(), 0555);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        if (PlayerPrefs::Open(dir_.string()) != StoreMode::Memory) _exit(11);
        if (PlayerPrefs::GetInt("kept") != 7) _exit(12);
        PlayerPrefs::SetInt("new", 1);
        if (PlayerPrefs::GetInt("new") != 1) _exit(13);
        PlayerPrefs::Close();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 10) << "cannot drop privileges here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed check " << WEXITSTATUS(status);

    chmod(dir_.c_str(), 0755);
    EXPECT_EQ(ReadFile(file()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
