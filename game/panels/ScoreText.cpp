/*
 * Turns scores into display text, testing the cap before any number formatting.
 */
#include "game/panels/ScoreText.h"

#include "platform/core/Format.h"

namespace ScoreText {
namespace {
constexpr int64_t kCap = 1'000'000'000;
constexpr const char* kCapText = "999,999,999+";
}  // namespace

// 999,999,999 is still written out; one point more gives the capped text.
std::string Plain(int64_t score) { return score >= kCap ? kCapText : platform::FormatOrRaw("{0:N0}", score); }

std::string Padded(int score) {
    if (score >= kCap) return kCapText;
    if (score < 10) return platform::FormatOrRaw("  {0:N0}  ", score);
    if (score < 100) return platform::FormatOrRaw(" {0:N0} ", score);
    return platform::FormatOrRaw("{0:N0}", score);
}

}  // namespace ScoreText
