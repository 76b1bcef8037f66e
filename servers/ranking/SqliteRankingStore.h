#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "platform/storage/SqlDatabase.h"
#include "servers/ranking/RankingStore.h"

namespace ranking {

// Players and boards in one SQLite file (WAL). One connection, used by one request at a time;
// a file that cannot be opened is tried again at the next call.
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
    StoreStatus Top(const std::string& game, int board, int count, std::vector<BoardRow>* rows) override;
    StoreStatus RankOf(const std::string& game, int board, const std::string& nickName,
                       int64_t* rank) override;
    StoreStatus ResetBoard(const std::string& game, int board) override;

private:
    struct Statements;
    bool Ready();  // opens the file when needed; call with the lock held
    void Drop();   // forgets a connection that failed

    std::string path_;
    std::mutex mutex_;
    std::unique_ptr<platform::SqlDatabase> db_;
    std::unique_ptr<Statements> st_;
    int64_t lastSeq_ = 0;
};

}  // namespace ranking
