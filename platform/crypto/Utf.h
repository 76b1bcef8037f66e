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
    // The longest start of the text that is at most `units` UTF-16 units long and ends between
    // characters: a cut never splits a UTF-8 sequence or a surrogate pair.
    static std::string_view Utf16Prefix(std::string_view utf8, size_t units);

    // The code point at s[i], moving i past it; a malformed sequence reads as U+FFFD and moves one byte.
    static char32_t Decode(std::string_view s, size_t& i);
    static void Encode(std::string& out, char32_t codePoint);
};

}  // namespace platform
