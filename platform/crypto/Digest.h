#pragma once
#include <string>

#include "platform/crypto/Bytes.h"

namespace platform {

// Message digests over OpenSSL.
class Digest {
public:
    static Bytes Md5(ByteView data);         // 16 bytes
    static Bytes Sha256(ByteView data);      // 32 bytes
    static std::string Hex(ByteView bytes);  // two lower-case digits a byte
};

}  // namespace platform
