#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>

#include "platform/storage/SqlDatabase.h"
#include "servers/ranking/RankingStore.h"

namespace ranking {

// Players and boards in one SQLite file (WAL), with counts of scores per score band so that a
// rank costs a few hundred rows on any board. One connection, used by one request at a time; a
// file that cannot be opened is tried again at the next call.
class SqliteRankingStore : public RankingStore {
public:
    explicit SqliteRankingStore(std::string path);
    ~SqliteRankingStore() override;

    StoreStatus AddPlayer(const std::string& game, const std::string& nickName, const std::string& nationCode,
                          const std::string& secretHash) override;
    StoreStatus PlayerSecret(const std::string& game, const std::string& nickName,
                             std::string* secretHash) override;
    StoreStatus SubmitScore(const std::string& game, int board, const std::string& nickName,
                            const std::string& nationCode, double score) override;
    StoreStatus SubmitScores(const std::string& game, int board, const std::vector<BoardRow>& rows) override;
    StoreStatus Top(const std::string& game, int board, int count, BoardTop* top) override;
    StoreStatus RankOf(const std::string& game, int board, const std::string& nickName, int64_t* rank,
                       uint64_t* topVersion) override;
    StoreStatus ResetBoard(const std::string& game, int board) override;

private:
    struct Statements;
    bool Ready();    // opens the file when needed; call with the lock held
    bool Upgrade();  // gives a file of an earlier version what this one keeps
    void Drop();     // forgets a connection that failed
    // A new top version after a score of `score` changed on the board, when it may reach a top read.
    void Touched(const std::string& game, int board, double score);
    // A new top version when another connection has written the file since the last look.
    bool NoticeOtherWriters();

    std::string path_;
    std::mutex mutex_;
    std::unique_ptr<platform::SqlDatabase> db_;
    std::unique_ptr<Statements> st_;
    int64_t lastSeq_ = 0;
    // The top version, one for all boards, and the lowest score of each top read since it last
    // changed, by (game, board, count); a top shorter than its count has no floor (-infinity).
    uint64_t version_ = 1;
    std::map<std::tuple<std::string, int, int>, double> floors_;
    int64_t dataVersion_ = -1;

    // Copies the write-ahead log into the file on a connection of its own, so that no request
    // waits for a checkpoint and its sync.
    void Checkpoints();
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace ranking
