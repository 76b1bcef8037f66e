/*
 * Converts bytes to Base64 text and back. Both directions work on a 24-bit group held in one
 * unsigned value: three bytes on one side, four 6-bit digits on the other. Encode takes its digits
 * from kAlphabet and Decode reverses that through ValueOf, so the two must agree. Decode gives up
 * at the first fault and returns no partial result.
 */
#include "platform/crypto/Base64.h"

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Base64::Encode(ByteView bytes) {
    // Filled with '=' beforehand, so the padding is whatever the tail below leaves unwritten: 4
    // bytes make (4 + 2) / 3 * 4 = 8 characters, the last two still "==".
    std::string out((bytes.size + 2) / 3 * 4, '=');
    char* o = out.data();
    const unsigned char* in = bytes.data;
    size_t whole = bytes.size / 3 * 3;
    for (size_t i = 0; i < whole; i += 3, o += 4) {
        unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    if (size_t rest = bytes.size - whole) {
        unsigned v = in[whole] << 16;
        if (rest == 2) v |= in[whole + 1] << 8;
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        if (rest == 2) o[2] = kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
    std::string quad;
    for (char c : text)
        if (!IsSpace(c)) quad += c;
    if (quad.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(quad.size() / 4 * 3);
    for (size_t i = 0; i < quad.size(); i += 4) {
        bool last = i + 4 == quad.size();
        // A '=' in third place counts only if the fourth is one too; otherwise it reaches ValueOf
        // and is rejected. "QQ==" has pad 2, gives v = 0x410000 and so the single byte 0x41.
        int pad = (quad[i + 3] == '=') + (quad[i + 2] == '=' && quad[i + 3] == '=');
        if (pad && !last) return std::nullopt;
        unsigned v = 0;
        for (int k = 0; k < 4 - pad; ++k) {
            int d = ValueOf(quad[i + k]);
            if (d < 0) return std::nullopt;
            v |= static_cast<unsigned>(d) << (18 - 6 * k);
        }
        out.push_back(static_cast<unsigned char>(v >> 16));
        if (pad < 2) out.push_back(static_cast<unsigned char>(v >> 8));
        if (pad < 1) out.push_back(static_cast<unsigned char>(v));
    }
    return out;
}

}  // namespace platform
