#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A row of a ranking board as the ranking service sends it.
struct ResScoreInfo {
    int32_t gameRank = 0;  // 1 = first; below 1 = unranked
    std::string nickName;
    int32_t gameLevel = 0;  // the board: 0 Time Attack, 1 Infinite
    double gameScore = 0;
    std::string nationCode;
};

// A board's top list, best first, and the player's own rank on it (0 = none).
struct ResScoreInfoList {
    std::vector<ResScoreInfo> rankingList;
    bool hasRankingList = false;  // the answer carried a list (it may still be empty)
    int32_t myRanking = 0;
};
