#pragma once
#include <cstdint>
#include <string>

// Score texts with thousands separators; scores of 1,000,000,000 and more show "999,999,999+".
namespace ScoreText {

// The lobby cards and the totals: "1,234,567".
std::string Plain(int64_t score);
// The play field and the results: small scores are padded to keep their box's look, two spaces
// on each side below 10 and one below 100.
std::string Padded(int score);

}  // namespace ScoreText
