/*
 * Picks the SQLite or Redis store from the prefix of a location text, and numbers sorted rows with
 * competition ranks.
 */
#include "servers/ranking/RankingStore.h"

#include "servers/ranking/RedisRankingStore.h"
#include "servers/ranking/SqliteRankingStore.h"

namespace ranking {

platform::Result<std::unique_ptr<RankingStore>> OpenRankingStore(const std::string& location) {
    const std::string sqlite = "sqlite:", redis = "redis://";
    if (location.rfind(sqlite, 0) == 0 && location.size() > sqlite.size())
        return std::unique_ptr<RankingStore>(
            std::make_unique<SqliteRankingStore>(location.substr(sqlite.size())));
    if (location.rfind(redis, 0) == 0) {
        std::string hostPort = location.substr(redis.size());
        // Without a colon, rfind gives npos, so substr keeps the whole text as the host and the
        // port stays 6379.
        size_t colon = hostPort.rfind(':');
        int port = 6379;
        std::string host = hostPort.substr(0, colon);
        if (colon != std::string::npos) {
            std::string digits = hostPort.substr(colon + 1);
            // Five digits at most keep stoi from overflowing; 99999 passes here but fails the
            // range check below and ends in the general failure.
            if (digits.empty() || digits.size() > 5 ||
                digits.find_first_not_of("0123456789") != std::string::npos) {
                return platform::Failure{"bad port in " + location};
            }
            port = std::stoi(digits);
        }
        if (!host.empty() && port > 0 && port < 65536)
            return std::unique_ptr<RankingStore>(std::make_unique<RedisRankingStore>(host, port));
    }
    return platform::Failure{"a store is sqlite:FILE or redis://HOST:PORT, not '" + location + "'"};
}

void AssignRanks(std::vector<BoardRow>& rows) {
    // Scores 90, 80, 80, 70 get ranks 1, 2, 2, 4: a tie copies the rank above.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].rank =
            i > 0 && rows[i].score == rows[i - 1].score ? rows[i - 1].rank : static_cast<int64_t>(i) + 1;
}

}  // namespace ranking
