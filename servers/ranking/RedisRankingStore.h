#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "servers/ranking/RankingStore.h"

struct redisReply;

namespace ranking {

// Players and boards in Redis, so that many service processes can share one store. A board is a
// sorted set (score per nickname) with a hash of achievement order for ties and one of nation
// codes; each board's keys share a hash tag, so every command touches one cluster slot.
// All threads share a few pipelined connections; when one fails its calls answer Unavailable and
// its next call connects again.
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
    using Command = std::vector<std::string>;
    class Pipeline;
    Pipeline& Next();
    redisReply* Run(Command command);
    // The digest of a script this store runs, loading it into the server when not known.
    std::string ScriptSha(int script);
    // One call of the script for each of `calls` (its key count, keys and arguments), sent together.
    std::vector<redisReply*> Eval(int script, const std::vector<Command>& calls);

    std::vector<std::unique_ptr<Pipeline>> pipelines_;
    std::atomic<size_t> next_{0};
    std::mutex mutex_;
    std::vector<std::string> scriptShas_;
};

}  // namespace ranking
