#pragma once
#include <string>
#include <string_view>

namespace platform::utf8 {

// The code point at s[i], advancing i past it; a malformed byte reads as U+FFFD and is skipped.
char32_t Next(std::string_view s, size_t& i);
void Append(std::string& s, char32_t c);
// Removes the last code point; nothing when empty.
void PopBack(std::string& s);

}  // namespace platform::utf8
