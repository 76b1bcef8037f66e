#pragma once
#include <string>
#include <string_view>

namespace platform {

// UTF-8 and UTF-16. Malformed input (bad or overlong UTF-8, lone surrogates) reads as U+FFFD.
class Utf {
public:
    static std::u16string ToUtf16(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
    // Length in UTF-16 code units, the unit of lengths on the systems the game's texts come from.
    static size_t Utf16Length(std::string_view utf8);
    static bool IsValidUtf8(std::string_view text);
};

}  // namespace platform
