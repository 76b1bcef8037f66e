#pragma once
#include <optional>
#include <string>

namespace HALCY::Common {

// AES-128 in CBC mode with PKCS #7 padding for short texts, Base64 outside. The key and the IV
// are both the first 16 bytes of the deployment setting "password" of the resource
// "config/cipher" (overridable by JELLYBOX_CIPHER_PASSWORD), read on first use. Stored values
// depend on it: every build that reads another's values uses the same setting.
class HCAES128 {
public:
    static constexpr const char* kResource = "config/cipher";

    // Empty (logged as an error) when the setting is missing or shorter than 16 bytes.
    static std::string Encrypt(const std::string& data);
    // Nullopt for text that is not Base64, was not made with this key, or without the setting.
    static std::optional<std::string> Decrypt(const std::string& data);

    // Forgets the setting read, so the next use reads it again (tests change it).
    static void Reload();
};

}  // namespace HALCY::Common
