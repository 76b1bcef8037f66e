#pragma once
#include <memory>
#include <optional>

#include "platform/crypto/Bytes.h"

namespace platform {

// Block ciphers over OpenSSL, all with PKCS#7 padding. A key or IV of the wrong size is a
// programming mistake (logged as an assert, nullopt); decrypting text that was not made with the
// same key, or is not a whole number of blocks, gives nullopt.
class Cipher {
public:
    // Two-key triple DES (16-byte key: K1 K2, K3 = K1) in ECB mode.
    [[nodiscard]] static std::optional<Bytes> TripleDesEcbEncrypt(ByteView key, ByteView plain);
    [[nodiscard]] static std::optional<Bytes> TripleDesEcbDecrypt(ByteView key, ByteView cipher);
    // AES-128 (16-byte key) in CBC mode with a 16-byte IV.
    static std::optional<Bytes> Aes128CbcEncrypt(ByteView key, ByteView iv, ByteView plain);
    static std::optional<Bytes> Aes128CbcDecrypt(ByteView key, ByteView iv, ByteView cipher);
};

// Two-key triple DES in ECB mode with PKCS#7 padding, for one key, sealing text after text (the
// output equals TripleDesEcbEncrypt's). ECB seals every 8-byte block alone, so it keeps the last
// text and its sealed form and runs the cipher only on the blocks that differ: a saved board that
// moved a little costs its changed blocks, not the whole text. Not thread-safe.
class TripleDesEcbSealer {
public:
    explicit TripleDesEcbSealer(ByteView key);  // a key of the wrong size is logged; Seal fails
    ~TripleDesEcbSealer();
    TripleDesEcbSealer(TripleDesEcbSealer&&) noexcept;
    TripleDesEcbSealer& operator=(TripleDesEcbSealer&&) noexcept;

    [[nodiscard]] std::optional<Bytes> Seal(ByteView plain);

private:
    struct Context;
    std::unique_ptr<Context> context_;
    Bytes lastPadded_, lastSealed_;
};

}  // namespace platform
