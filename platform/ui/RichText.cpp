/*
 * Splits marked-up text into runs of one style each. A single scan keeps a bold counter and
 * separate stacks for colours, sizes and links; a recognised tag first emits the text before it in
 * the style so far and then changes that state. The value parsers return nothing for a bad value,
 * which sends the tag down the literal-text path. Because the kinds of tag do not share a stack,
 * they may overlap without being properly nested.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace platform {
namespace {

// Two hex digits make one channel, so "#ff8000" gives 255, 128, 0 and keeps the preset alpha of
// 255; the nine-character form overwrites the alpha as well.
std::optional<Color> ParseHexColor(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    int channels[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < v.size(); i += 2) {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = v[k];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        // i takes the values 1, 3, 5 and 7, which map to channels 0 to 3; the length check above
        // keeps both this index and v[k] in range.
        channels[(i - 1) / 2] = value;
    }
    return Color::FromRGBA8(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<float> ParseSize(std::string_view v) {
    // Six digits at most keep n at 999999 or below, so the multiplication cannot overflow.
    if (v.empty() || v.size() > 6) return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n > 0 ? std::optional<float>(static_cast<float>(n)) : std::nullopt;
}

// A link id, quoted or bare; never empty.
std::optional<std::string> ParseLink(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.empty()) return std::nullopt;
    return std::string(v);
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const TextRun& base, float pixelsPerUnit,
                                     bool enabled) {
    std::vector<TextRun> runs;
    int boldDepth = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
    std::vector<std::string> links;
    // The innermost open tag of each kind wins, and a bold base stays bold whatever the tags say.
    auto style = [&] {
        TextRun r = base;
        r.text.clear();
        r.bold = base.bold || boldDepth > 0;
        if (!colors.empty()) r.color = colors.back();
        if (!sizes.empty()) r.pixelSize = sizes.back();
        if (!links.empty()) r.link = links.back();
        return r;
    };
    // Joins text to the last run when the style is unchanged: "a<b></b>c" emits "a", skips the
    // empty middle and ends as the single run "ac".
    auto emit = [&](std::string_view s) {
        if (s.empty()) return;
        TextRun r = style();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.pixelSize == r.pixelSize && last.bold == r.bold && last.color == r.color &&
                last.link == r.link) {
                last.text += s;
                return;
            }
        }
        r.text = s;
        runs.push_back(std::move(r));
    };

    size_t literalStart = 0, i = 0;
    while (enabled && i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i);
        // With no '>' ahead, no later '<' can close either, so the rest is left to the final emit
        // as literal text.
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag == "b") {
            emit(text.substr(literalStart, i - literalStart));
            ++boldDepth;
        } else if (tag == "/b" && boldDepth > 0) {
            emit(text.substr(literalStart, i - literalStart));
            --boldDepth;
        } else if (tag.starts_with("color=") && ParseHexColor(tag.substr(6))) {
            emit(text.substr(literalStart, i - literalStart));
            colors.push_back(*ParseHexColor(tag.substr(6)));
        } else if (tag == "/color" && !colors.empty()) {
            emit(text.substr(literalStart, i - literalStart));
            colors.pop_back();
        } else if (tag.starts_with("size=") && ParseSize(tag.substr(5))) {
            emit(text.substr(literalStart, i - literalStart));
            // A size of 20 at 1.5 pixels per unit pushes 30; the lower bound of 1 covers small
            // scales.
            sizes.push_back(
                std::max(1, static_cast<int>(std::lround(*ParseSize(tag.substr(5)) * pixelsPerUnit))));
        } else if (tag == "/size" && !sizes.empty()) {
            emit(text.substr(literalStart, i - literalStart));
            sizes.pop_back();
        } else if (tag.starts_with("link=") && ParseLink(tag.substr(5))) {
            emit(text.substr(literalStart, i - literalStart));
            links.push_back(*ParseLink(tag.substr(5)));
        } else if (tag == "/link" && !links.empty()) {
            emit(text.substr(literalStart, i - literalStart));
            links.pop_back();
        } else {
            known = false;
        }
        if (known) literalStart = close + 1;
        // After an unknown tag the scan moves on by one character, not past the '>', so in "<x<b>"
        // the inner tag is still found and "<x" stays as text.
        i = known ? close + 1 : i + 1;
    }
    // With tags disabled literalStart is still 0 and this emits the whole text; an empty text
    // yields no runs.
    emit(text.substr(literalStart));
    return runs;
}

}  // namespace platform
