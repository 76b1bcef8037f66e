#pragma once
#include <string>

#include "platform/crypto/Digest.h"

namespace Brimwell::Encrypt {

class MD5Encrypt {
public:
    // The MD5 digest of the text's UTF-8 bytes, as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(const std::string& strToEncrypt) {
        return platform::Digest::Hex(platform::Digest::Md5(strToEncrypt));
    }
};

}  // namespace Brimwell::Encrypt
