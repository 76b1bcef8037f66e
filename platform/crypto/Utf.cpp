/*
 * Converts text between UTF-8 and UTF-16 and measures it in UTF-16 units. Everything that reads
 * UTF-8 goes through Next, which returns one code point and advances the index, so conversion,
 * length, prefix and validation agree on where characters begin and on what is malformed. Next
 * moves forward by at least one byte each time, which is what ends the callers' loops. It clears
 * the caller's valid flag on an error but never sets it, so one flag can cover a whole text.
 */
#include "platform/crypto/Utf.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and moves past it; a malformed sequence gives U+FFFD and skips
// one byte, as decoders that replace errors do.
char32_t Next(std::string_view s, size_t& i, bool* valid) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    auto bad = [&] {
        ++i;
        *valid = false;
        return kReplacement;
    };
    // The lead byte's top bits tell how many bytes follow: 110 one, 1110 two, 11110 three. A stray
    // continuation byte matches none of them.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) return bad();
    // Keeps the lead byte's payload bits: 5, 4 or 3 of them. E2 82 AC starts with 2, then becomes
    // 0x82 and finally 0x20AC.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc >> 6) != 2) return bad();
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest value that needs each length. C0 80 decodes to 0, below 0x80, so it is overlong
    // and rejected.
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad();
    i += extra + 1;
    return cp;
}

}  // namespace

void Utf::Encode(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string Utf::ToUtf16(std::string_view utf8) {
    std::u16string out;
    bool valid = true;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = Next(utf8, i, &valid);
        // Beyond 16 bits a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, giving 0xD83D
        // and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf::ToUtf8(std::u16string_view utf16) {
    std::string out;
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // The ++i consumes the low surrogate, so the loop does not meet it again as a lone
            // one.
            Encode(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[++i] - 0xDC00));
        } else {
            Encode(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
        }
    }
    return out;
}

size_t Utf::Utf16Length(std::string_view utf8) {
    size_t n = 0;
    bool valid = true;
    for (size_t i = 0; i < utf8.size();) n += Next(utf8, i, &valid) >= 0x10000 ? 2 : 1;
    return n;
}

std::string_view Utf::Utf16Prefix(std::string_view utf8, size_t units) {
    size_t n = 0, end = 0;
    bool valid = true;
    for (size_t i = 0; i < utf8.size();) {
        n += Next(utf8, i, &valid) >= 0x10000 ? 2 : 1;
        // The end moves only after a character fits. With a limit of 2, "a" followed by U+1F600
        // counts 1, then 3, and the result is "a".
        if (n > units) break;
        end = i;
    }
    return utf8.substr(0, end);
}

char32_t Utf::Decode(std::string_view s, size_t& i) {
    bool valid = true;
    return Next(s, i, &valid);
}

bool Utf::IsValidUtf8(std::string_view text) {
    bool valid = true;
    for (size_t i = 0; i < text.size() && valid;) Next(text, i, &valid);
    return valid;
}

}  // namespace platform
