#pragma once
#include <algorithm>
#include <cctype>
#include <string_view>

namespace HALCY::Common {

// ASCII comparisons that ignore case, for keys, commands and tags.
inline char FoldCase(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

inline bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Orders ignoring case, then by the exact text so that the order is total.
inline bool LessIgnoreCase(std::string_view a, std::string_view b) {
    bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                             [](char x, char y) { return FoldCase(x) < FoldCase(y); });
    if (less || !EqualsIgnoreCase(a, b)) return less;
    return a < b;
}

}  // namespace HALCY::Common
