#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace ranking {

// One row of a board: its competition rank (equal scores share one; the earlier achiever is
// listed first).
struct BoardRow {
    std::string nickName;
    std::string nationCode;
    double score = 0;
    int64_t rank = 0;
};

// The best rows of a board and the board's top version when they were read.
struct BoardTop {
    std::vector<BoardRow> rows;
    uint64_t version = 0;
};

enum class StoreStatus {
    Ok,
    NotFound,     // no such player
    Taken,        // the nickname already exists
    Unavailable,  // the store cannot be reached; the caller answers 503
};

// Where the service keeps players and boards. Implementations are safe to call from many
// threads at once. A board is (game identifier, board number).
class RankingStore {
public:
    virtual ~RankingStore() = default;

    // Adds a player with the hash of its secret; Taken when the name exists in that game.
    virtual StoreStatus AddPlayer(const std::string& game, const std::string& nickName,
                                  const std::string& nationCode, const std::string& secretHash) = 0;
    // The secret hash stored with the player; NotFound when there is none.
    virtual StoreStatus PlayerSecret(const std::string& game, const std::string& nickName,
                                     std::string* secretHash) = 0;
    // Keeps the higher of the stored and the given score.
    virtual StoreStatus SubmitScore(const std::string& game, int board, const std::string& nickName,
                                    const std::string& nationCode, double score) = 0;
    // Many scores at once (nickName, nationCode and score of each row), as SubmitScore keeps them.
    virtual StoreStatus SubmitScores(const std::string& game, int board,
                                     const std::vector<BoardRow>& rows) = 0;
    // The best `count` rows, best first, and the top version they were read at.
    virtual StoreStatus Top(const std::string& game, int board, int count, BoardTop* top) = 0;
    // The player's rank on the whole board (0 when it has no score there) and the board's top
    // version: while it equals a Top's version, that Top's rows are still the board's best.
    virtual StoreStatus RankOf(const std::string& game, int board, const std::string& nickName, int64_t* rank,
                               uint64_t* topVersion) = 0;
    virtual StoreStatus ResetBoard(const std::string& game, int board) = 0;
};

// "sqlite:FILE" or "redis://HOST:PORT"; a failure for any other text. A store that is down when
// opened is not an error: its calls answer Unavailable until it comes back.
platform::Result<std::unique_ptr<RankingStore>> OpenRankingStore(const std::string& location);

// Competition ranks for rows already ordered best first.
void AssignRanks(std::vector<BoardRow>& rows);

}  // namespace ranking
