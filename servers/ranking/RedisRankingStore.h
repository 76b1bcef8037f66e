#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "servers/ranking/RankingStore.h"

struct redisContext;
struct redisReply;

namespace ranking {

// Players and boards in Redis, so that many service processes can share one store. A board is a
// sorted set (score per nickname) with a hash of achievement order for ties and one of nation
// codes; each board's keys share a hash tag, so every command touches one cluster slot.
// Connections are pooled; one that fails is dropped and the call answers Unavailable.
class RedisRankingStore : public RankingStore {
public:
    RedisRankingStore(std::string host, int port);
    ~RedisRankingStore() override;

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
    class Connection;
    std::unique_ptr<Connection> Acquire();
    void Release(std::unique_ptr<Connection> c);
    // The digest of a script this store runs, loading it into the server when not known (or `reload`).
    std::string ScriptSha(Connection& c, int script, bool reload);
    redisReply* Eval(Connection& c, int script, std::vector<std::string> keysAndArgs);

    std::string host_;
    int port_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::vector<std::string> scriptShas_;
};

}  // namespace ranking
