/*
 * Encrypts and decrypts byte buffers through OpenSSL's EVP interface. The Cipher functions are
 * one-shot: each picks an algorithm and hands it to Run, which checks sizes, makes a fresh context
 * and lets OpenSSL handle the padding. TripleDesEcbSealer instead keeps one keyed context for its
 * whole life and pads by itself. Its Seal compares each new text with the previous one, so
 * lastPadded_ and lastSealed_ must describe the same text at all times.
 */
#include "platform/crypto/Cipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/Debug.h"

namespace platform {
namespace {

// The sizes are checked first because OpenSSL takes bare pointers for key and IV and would read as
// many bytes as the cipher needs.
std::optional<Bytes> Run(const EVP_CIPHER* cipher, ByteView key, ByteView iv, ByteView input, bool encrypt,
                         const char* name) {
    const size_t keySize = EVP_CIPHER_get_key_length(cipher);
    const size_t ivSize = EVP_CIPHER_get_iv_length(cipher);
    if (key.size != keySize || iv.size != ivSize) {
        Debug::LogAssert(std::string(name) + " needs a " + std::to_string(keySize) + "-byte key and a " +
                         std::to_string(ivSize) + "-byte IV; got " + std::to_string(key.size) + " and " +
                         std::to_string(iv.size));
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data, ivSize ? iv.data : nullptr, encrypt) != 1)
        return std::nullopt;
    // Encrypting can add up to one whole block of padding, so the buffer has that much room to
    // spare; the resize below cuts it to what was written.
    Bytes out(input.size + EVP_CIPHER_get_block_size(cipher));
    int written = 0, tail = 0;
    // Final writes after the bytes Update produced. When decrypting, it also checks the padding,
    // which is where a wrong key usually shows.
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data, static_cast<int>(input.size)) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

}  // namespace

std::optional<Bytes> Cipher::TripleDesEcbEncrypt(ByteView key, ByteView plain) {
    return Run(EVP_des_ede_ecb(), key, {}, plain, true, "triple DES");
}
std::optional<Bytes> Cipher::TripleDesEcbDecrypt(ByteView key, ByteView cipher) {
    return Run(EVP_des_ede_ecb(), key, {}, cipher, false, "triple DES");
}
std::optional<Bytes> Cipher::Aes128CbcEncrypt(ByteView key, ByteView iv, ByteView plain) {
    return Run(EVP_aes_128_cbc(), key, iv, plain, true, "AES-128-CBC");
}
std::optional<Bytes> Cipher::Aes128CbcDecrypt(ByteView key, ByteView iv, ByteView cipher) {
    return Run(EVP_aes_128_cbc(), key, iv, cipher, false, "AES-128-CBC");
}

struct TripleDesEcbSealer::Context {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx{EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free};
};

TripleDesEcbSealer::TripleDesEcbSealer(ByteView key) {
    const EVP_CIPHER* cipher = EVP_des_ede_ecb();
    // On a bad key the constructor returns with context_ still null, which is the state Seal tests
    // for.
    if (key.size != static_cast<size_t>(EVP_CIPHER_get_key_length(cipher))) {
        Debug::LogAssert("triple DES needs a " + std::to_string(EVP_CIPHER_get_key_length(cipher)) +
                         "-byte key; got " + std::to_string(key.size));
        return;
    }
    auto context = std::make_unique<Context>();
    // The padding is added here, so the context only ever sees whole blocks and keeps no state
    // from one call to the next.
    if (!context->ctx || EVP_EncryptInit_ex(context->ctx.get(), cipher, nullptr, key.data, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context->ctx.get(), 0) != 1)
        return;
    context_ = std::move(context);
}

// The destructor and the moves are defined here, where Context is a complete type, because
// unique_ptr needs that to delete it.
TripleDesEcbSealer::~TripleDesEcbSealer() = default;
TripleDesEcbSealer::TripleDesEcbSealer(TripleDesEcbSealer&&) noexcept = default;
TripleDesEcbSealer& TripleDesEcbSealer::operator=(TripleDesEcbSealer&&) noexcept = default;

std::optional<Bytes> TripleDesEcbSealer::Seal(ByteView plain) {
    constexpr size_t kBlock = 8;
    if (!context_) return std::nullopt;
    Bytes padded(plain.data, plain.data + plain.size);
    // PKCS#7: every added byte holds the number of bytes added. 13 bytes grow to 16 with three 3s;
    // 16 bytes grow to 24 with eight 8s, so there is always at least one to remove.
    padded.resize(plain.size + kBlock - plain.size % kBlock,
                  static_cast<unsigned char>(kBlock - plain.size % kBlock));
    Bytes sealed(padded.size());
    // Both sizes are multiples of 8, so a block that starts below this limit lies wholly inside
    // both texts.
    const size_t known = std::min(padded.size(), lastPadded_.size());
    auto same = [&](size_t at) {
        return at < known && std::equal(&padded[at], &padded[at] + kBlock, &lastPadded_[at]);
    };
    // Runs of blocks that differ from the last text go through the cipher in one call each.
    for (size_t at = 0; at < padded.size();) {
        if (same(at)) {
            std::copy_n(&lastSealed_[at], kBlock, &sealed[at]);
            at += kBlock;
            continue;
        }
        // With 24 bytes known and 32 now, where only the second block changed, block 0 is copied,
        // block 1 encrypted, block 2 copied, and block 3 encrypted because it starts at 24, past
        // the known part.
        size_t end = at + kBlock;
        while (end < padded.size() && !same(end)) end += kBlock;
        int written = 0;
        int length = static_cast<int>(end - at);
        if (EVP_EncryptUpdate(context_->ctx.get(), &sealed[at], &written, &padded[at], length) != 1 ||
            written != length) {
            // The remembered pair is dropped after a failure, so the next call encrypts everything
            // afresh.
            lastPadded_.clear();
            lastSealed_.clear();
            return std::nullopt;
        }
        at = end;
    }
    // Stored only after the loop, as same() and the copies still read the previous text until
    // then.
    lastPadded_ = std::move(padded);
    lastSealed_ = sealed;
    return sealed;
}

}  // namespace platform
