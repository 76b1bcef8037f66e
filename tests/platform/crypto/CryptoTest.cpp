/*
 * Checks digests, ciphers, Base64 and UTF conversion against fixed expected values, by round trips
 * and with input that must be refused. The fixed values pin the exact bytes, which a round trip
 * alone would not, since two matching mistakes cancel out. The ciphers and the Base64 decoder
 * return an optional that is empty on failure, so results are tested before use wherever a failure
 * would be informative.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Cipher.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Utf.h"

using namespace platform;

namespace {

// Reads two digits per byte, so "2b7e" gives 0x2b and 0x7e. The bound i + 1 drops an odd last
// digit instead of reading past the end.
Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(DigestTest, KnownVectors) {
    EXPECT_EQ(Digest::Hex(Digest::Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Digest::Hex(Digest::Md5("The quick brown fox jumps over the lazy dog")),
              "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(Digest::Hex(Digest::Sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Digest::Hex(Digest::Sha256("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Digest::Md5("x").size(), 16u);
}

TEST(CipherTest, TripleDesMatchesReferenceAndRoundTrips) {
    const Bytes key = FromHex("0123456789abcdeffedcba9876543210");
    // The text fills one 8-byte block, so a second block of pure padding follows. ECB seals each
    // block on its own, which is why that second half, 2e24eeb85aef49ae, is also the whole result
    // for the empty text below.
    EXPECT_EQ(Digest::Hex(*Cipher::TripleDesEcbEncrypt(key, "jellybox")), "e2bda12bb7e19e2d2e24eeb85aef49ae");
    EXPECT_EQ(Digest::Hex(*Cipher::TripleDesEcbEncrypt(key, "")),
              "2e24eeb85aef49ae");  // one block of padding

    // The stored lists derive their key from a pass phrase's MD5.
    const Bytes derived = Digest::Md5("pass phrase");
    // The lengths matter: nothing, less than a block, exactly one block, multi-byte characters,
    // and 1000 bytes, which fill 125 blocks and so seal to 1008.
    for (std::string plain : {std::string(), std::string("a"), std::string("exactly8"),
                              std::string("ジェリーボックス 🍮"), std::string(1000, 'z')}) {
        auto sealed = Cipher::TripleDesEcbEncrypt(derived, plain);
        ASSERT_TRUE(sealed);
        EXPECT_EQ(sealed->size() % 8, 0u);
        // Strictly greater, because padding is added even to a text that already ends on a block:
        // the 8 bytes of "exactly8" become 16.
        EXPECT_GT(sealed->size(), plain.size());
        auto opened = Cipher::TripleDesEcbDecrypt(derived, *sealed);
        ASSERT_TRUE(opened);
        EXPECT_EQ(ByteView(*opened).str(), plain);
    }
}

TEST(CipherTest, SealerMatchesTheOneShotCipherAsItsTextChanges) {
    const Bytes key = Digest::Md5("pass phrase");
    // With 8-byte blocks, the 200 letters fill 25 of them. The edits at 3 and 150 fall in blocks 0
    // and 18 and leave those between unchanged, and the ten added digits make 210 bytes, which end
    // inside a block.
    std::string board(200, 'a');
    std::string edited = board;
    edited[3] = 'b';
    edited[150] = 'c';
    std::string grown = edited + "0123456789";
    std::string aligned = grown.substr(0, 64);  // a whole block of padding after it
    // Each text is sealed after the one before it: same, edited, longer, cut, empty, back again.
    const std::string sequence[] = {board, board, edited, grown, aligned, grown.substr(0, 61), "", "", board};
    TripleDesEcbSealer sealer(key);
    for (const std::string& text : sequence) {
        auto sealed = sealer.Seal(text);
        ASSERT_TRUE(sealed) << text.size();
        // The one-shot cipher knows nothing of earlier texts, so equality shows that nothing from
        // the previous text remains in the sealer's output, even after a shorter or empty one.
        EXPECT_EQ(*sealed, *Cipher::TripleDesEcbEncrypt(key, text)) << text.size();
    }
    // A 5-byte key does not fit the cipher. The constructor has no result to report that with, so
    // it shows when Seal is called.
    TripleDesEcbSealer wrongKey(Bytes(5, 1));
    EXPECT_FALSE(wrongKey.Seal("abc"));
}

TEST(CipherTest, AesMatchesReferenceAndRoundTrips) {
    // NIST SP 800-38A F.2.1: the first block; PKCS#7 then adds one block of padding.
    const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    auto sealed = Cipher::Aes128CbcEncrypt(key, iv, FromHex("6bc1bee22e409f96e93d7e117393172a"));
    ASSERT_TRUE(sealed);
    ASSERT_EQ(sealed->size(), 32u);
    // Two hex digits stand for a byte, so 32 of them cover the first 16-byte block and leave the
    // padding block out of the comparison.
    EXPECT_EQ(Digest::Hex(ByteView(*sealed)).substr(0, 32), "7649abac8119b246cee98e9b12e9197d");
    // The four characters take 12 bytes in UTF-8, so padding fills a single block of 16, which
    // Base64 writes as 24 characters.
    EXPECT_EQ(Base64::Encode(*Cipher::Aes128CbcEncrypt(key, iv, "ジェリー")), "EWtet7rGid97H2u3eIH+kg==");

    // The text cipher uses the key as its own IV.
    const std::string textKey = "k3s4i85arfviyc6a";
    for (std::string plain :
         {std::string(), std::string("16 bytes exactly"), std::string("日本語とEnglish 😀")}) {
        auto s = Cipher::Aes128CbcEncrypt(textKey, textKey, plain);
        ASSERT_TRUE(s);
        auto o = Cipher::Aes128CbcDecrypt(textKey, textKey, *s);
        ASSERT_TRUE(o);
        EXPECT_EQ(ByteView(*o).str(), plain);
    }
}

TEST(CipherTest, WrongKeyBrokenTextAndBadSizesGiveNothing) {
    const Bytes key = FromHex("0123456789abcdeffedcba9876543210");
    auto sealed = *Cipher::TripleDesEcbEncrypt(key, "some stored list");
    // The output holds only the text and its padding, so a wrong key can be noticed only by
    // padding that does not fit. Key and text are fixed here, which makes the outcome the same on
    // each run.
    EXPECT_FALSE(Cipher::TripleDesEcbDecrypt(FromHex("00112233445566778899aabbccddeeff"), sealed));
    EXPECT_FALSE(
        Cipher::TripleDesEcbDecrypt(key, Bytes(sealed.begin(), sealed.end() - 1)));  // not whole blocks
    EXPECT_FALSE(Cipher::TripleDesEcbEncrypt("short key", "x"));
    EXPECT_FALSE(Cipher::Aes128CbcEncrypt("k3s4i85arfviyc6a", "short iv", "x"));
    // 15 bytes are one short of an AES block.
    EXPECT_FALSE(Cipher::Aes128CbcDecrypt("k3s4i85arfviyc6a", "k3s4i85arfviyc6a", Bytes(15, 1)));
}

TEST(Base64Test, EncodesAndDecodesStrictly) {
    // The plain texts leave remainders of zero, one and two bytes after groups of three, giving
    // no, two or one '='. The last two rows use bytes above 0x7f, which must be read as unsigned,
    // and reach the '+' and '/' of the alphabet.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"},
        {"\xfb\xff", "+/8="},
    };
    for (auto [plain, coded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), coded);
        auto back = Base64::Decode(coded);
        ASSERT_TRUE(back) << coded;
        EXPECT_EQ(ByteView(*back).str(), plain);
    }
    // Spaces and line breaks are skipped wherever they stand, so wrapped text decodes.
    EXPECT_EQ(ByteView(*Base64::Decode(" Zm9v\r\nYmFy\n")).str(), "foobar");
    // In order: a length that is no multiple of four, padding before data, a foreign character,
    // data after padding, too much padding, padding alone, and the characters of the URL variant.
    for (const char* bad : {"Zm9", "Zm=v", "Z!==", "Zg==Zg==", "Zm9vY===", "====", "Zm9v-_"})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

TEST(UtfTest, ConvertsAndCountsUtf16Units) {
    const std::string text = "aé日😀";
    // The first three characters take one unit each and the emoji a surrogate pair, so 3 + 2 = 5.
    EXPECT_EQ(Utf::Utf16Length(text), 5u);
    std::u16string wide = Utf::ToUtf16(text);
    EXPECT_EQ(wide, u"aé日😀");
    EXPECT_EQ(Utf::ToUtf8(wide), text);
    EXPECT_TRUE(Utf::IsValidUtf8(text));

    struct Case {
        std::string bytes;
        std::u16string decoded;
    };
    // Each byte that cannot be part of a valid sequence becomes its own U+FFFD, so the three bytes
    // of the surrogate give three marks, not one. Utf16Length must count the same way, or a length
    // worked out beforehand would not match the converted text.
    const Case malformed[] = {
        {"a\xff"
         "b",
         u"a\uFFFDb"},
        {"\xc0\xaf", u"\uFFFD\uFFFD"},            // overlong '/'
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate written as UTF-8
        {"\xe6\x97", u"\uFFFD\uFFFD"},            // cut short
    };
    for (const Case& c : malformed) {
        EXPECT_FALSE(Utf::IsValidUtf8(c.bytes));
        EXPECT_EQ(Utf::ToUtf16(c.bytes), c.decoded);
        EXPECT_EQ(Utf::Utf16Length(c.bytes), c.decoded.size());
    }
    EXPECT_EQ(Utf::ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");  // lone surrogate
}

}  // namespace
