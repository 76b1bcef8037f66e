#include "platform/crypto/Cipher.h"

#include <openssl/evp.h>

#include <memory>
#include <string>

#include "platform/core/Debug.h"

namespace platform {
namespace {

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
    Bytes out(input.size + EVP_CIPHER_get_block_size(cipher));
    int written = 0, tail = 0;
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

}  // namespace platform
