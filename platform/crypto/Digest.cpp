/*
 * Computes message digests in one call to OpenSSL and writes bytes as hex text; Run does the work
 * for each algorithm.
 */
#include "platform/crypto/Digest.h"

#include <openssl/evp.h>

namespace platform {
namespace {

Bytes Run(const EVP_MD* md, ByteView data) {
    Bytes out(EVP_MD_get_size(md));
    unsigned int size = 0;
    EVP_Digest(data.data, data.size, out.data(), &size, md, nullptr);
    out.resize(size);
    return out;
}

}  // namespace

Bytes Digest::Md5(ByteView data) { return Run(EVP_md5(), data); }
Bytes Digest::Sha256(ByteView data) { return Run(EVP_sha256(), data); }

std::string Digest::Hex(ByteView bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size * 2);
    for (size_t i = 0; i < bytes.size; ++i) {
        // The high half of the byte comes first: 0xAF gives 'a' (10), then 'f' (15).
        out += digits[bytes.data[i] >> 4];
        out += digits[bytes.data[i] & 15];
    }
    return out;
}

}  // namespace platform
