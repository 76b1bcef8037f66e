#pragma once
#include <optional>
#include <string>

#include "game/ranking/CreateNickNameInfo.h"
#include "game/ranking/ResScoreInfo.h"

// Reading what the ranking service answers. Answers come from outside and are checked before
// use: no exceptions, the wrong shape reads as none, values are brought into range.
namespace RankingAnswers {

constexpr size_t kMaxNickNameChars = 12;
constexpr double kMaxScore = 1e12;

// A list answer: none unless it is an object whose "rankingList" (when present) is an array.
// Rows that are not objects, or lack a text nickname or a number score, are skipped; at most
// maxRows are kept. Ranks and myRanking are clamped to 0 ... 2^31 - 1, scores to 0 ... kMaxScore,
// nicknames cleaned with CleanNickName, nation codes that are not two letters dropped.
std::optional<ResScoreInfoList> ParseScoreList(const std::string& body, int maxRows);

// A nickname answer: nickname, nation code and the secret; none when any is missing.
struct CreatedNickName {
    CreateNickNameInfo info;
    std::string secret;
};
std::optional<CreatedNickName> ParseCreatedNickName(const std::string& body);

// The "countryCode" of a geolocation answer, two capital letters; none otherwise.
std::optional<std::string> ParseCountryCode(const std::string& body);

// Drops control characters and the markup characters '<' and '>', and cuts the rest to
// kMaxNickNameChars characters (UTF-8 sequences are kept whole; broken ones are dropped).
std::string CleanNickName(const std::string& text);

}  // namespace RankingAnswers
