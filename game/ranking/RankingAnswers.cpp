/*
 * Turns the raw text the ranking service or a geolocation address sends back into checked values.
 * The three parsers share one path: parse without exceptions, give up on anything but an object,
 * fetch fields through a lookup that yields null when they are absent, then narrow each value with
 * the small helpers. A bad row costs just that row, while a bad nickname or country answer is
 * rejected whole. Nothing is remembered between calls.
 */
#include "game/ranking/RankingAnswers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace RankingAnswers {
namespace {

// The value is read as a double and capped before the cast, because casting a double beyond the
// int32 range is undefined. So 5e9 becomes 2147483647, 3.7 becomes 3, and a negative or non-number
// becomes 0.
int32_t ClampRank(const json& v) {
    if (!v.is_number()) return 0;
    double d = v.get<double>();
    if (!std::isfinite(d) || d < 0) return 0;
    return static_cast<int32_t>(std::min(d, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Letter case is kept: "us" stays "us", while "USA" or "U1" gives an empty string.
std::string Nation(const json& v) {
    if (!v.is_string()) return {};
    const auto& s = v.get_ref<const std::string&>();
    bool ok = s.size() == 2 && std::isalpha(static_cast<unsigned char>(s[0])) &&
              std::isalpha(static_cast<unsigned char>(s[1]));
    return ok ? s : std::string();
}

// An absent field and an explicit null look the same to callers. The reference points into `o`, so
// it must not outlive the document.
const json& Member(const json& o, const char* name) {
    static const json none;
    auto it = o.find(name);
    return it == o.end() ? none : *it;
}

// The length of the UTF-8 sequence starting at s[i], or 0 when it is broken.
size_t SequenceLength(const std::string& s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length: 0x41 gives 1, 0xC3 gives 2, 0xE3 gives 3. A continuation
    // byte such as 0x80 matches none and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    // Checked before the loop, which would otherwise read past a sequence cut off at the end.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 0;
    return n;
}

}  // namespace

std::string CleanNickName(const std::string& text) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size() && chars < kMaxNickNameChars;) {
        size_t n = SequenceLength(text, i);
        if (n == 0) {
            // Skipping a single byte lets reading resume at the next valid sequence.
            ++i;
            continue;
        }
        auto c = static_cast<unsigned char>(text[i]);
        if (n > 1 || (c >= 0x20 && c != 0x7f && c != '<' && c != '>')) {
            out.append(text, i, n);
            ++chars;
        }
        // Dropped characters move the position but not the count, so they use up none of the 12.
        i += n;
    }
    return out;
}

std::optional<ResScoreInfoList> ParseScoreList(const std::string& body, int maxRows) {
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    ResScoreInfoList list;
    list.myRanking = ClampRank(Member(doc, "myRanking"));
    const json& rows = Member(doc, "rankingList");
    // An answer without a list still counts: myRanking is kept and hasRankingList stays false.
    if (rows.is_null()) return list;
    if (!rows.is_array()) return std::nullopt;
    list.hasRankingList = true;
    for (const json& row : rows) {
        // The limit counts kept rows, so skipped ones do not shorten the list.
        if (static_cast<int>(list.rankingList.size()) >= maxRows) break;
        if (!row.is_object()) continue;
        const json& nick = Member(row, "nickName");
        const json& score = Member(row, "gameScore");
        if (!nick.is_string() || !score.is_number()) continue;
        ResScoreInfo info;
        info.gameRank = ClampRank(Member(row, "gameRank"));
        info.nickName = CleanNickName(nick.get<std::string>());
        info.gameLevel = ClampRank(Member(row, "gameLevel"));
        double s = score.get<double>();
        info.gameScore = std::isfinite(s) ? std::clamp(s, 0.0, kMaxScore) : 0;
        info.nationCode = Nation(Member(row, "nationCode"));
        list.rankingList.push_back(std::move(info));
    }
    return list;
}

std::optional<CreatedNickName> ParseCreatedNickName(const std::string& body) {
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const json& nick = Member(doc, "nickName");
    const json& secret = Member(doc, "secret");
    std::string nation = Nation(Member(doc, "nationCode"));
    if (!nick.is_string() || !secret.is_string() || nation.empty()) return std::nullopt;
    // The name is what the service knows us by: stored as sent, cleaned only where it is drawn.
    std::string name = nick.get<std::string>();
    // The 64 is in bytes, not characters.
    if (name.empty() || name.size() > 64 || secret.get_ref<const std::string&>().empty()) return std::nullopt;
    return CreatedNickName{{name, nation}, secret.get<std::string>()};
}

std::optional<std::string> ParseCountryCode(const std::string& body) {
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    std::string code = Nation(Member(doc, "countryCode"));
    if (code.empty()) return std::nullopt;
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

}  // namespace RankingAnswers
