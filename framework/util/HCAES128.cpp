/*
 * Encrypt and Decrypt both fetch the key through Key(), which reads the setting once and keeps it
 * in a state guarded by a mutex. Text is encrypted and then Base64-encoded; decryption undoes the
 * steps in reverse order. Reload only clears the state, and the next call does the reading.
 */
#include "framework/util/HCAES128.h"

#include <cstdlib>
#include <mutex>

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Cipher.h"
#include "platform/json/Json.h"

namespace HALCY::Common {
namespace {

constexpr size_t kKeySize = 16;

struct KeyState {
    std::mutex lock;
    bool loaded = false;
    std::string key;  // empty when the setting is unusable
};

KeyState& state() {
    static KeyState s;
    return s;
}

std::string ReadPassword() {
    // A variable that is set but empty counts as unset and falls through to the resource.
    if (const char* env = std::getenv("JELLYBOX_CIPHER_PASSWORD"); env && *env) return env;
    auto text = platform::Resources::LoadText(HCAES128::kResource);
    if (!text) return {};
    // With exceptions off, malformed JSON yields a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    return platform::JsonString(doc, "password");
}

std::string Key() {
    KeyState& s = state();
    std::lock_guard<std::mutex> lock(s.lock);
    if (!s.loaded) {
        // Set before the outcome is known, so an unusable setting is logged once and not read
        // again until Reload.
        s.loaded = true;
        std::string password = ReadPassword();
        if (password.size() < kKeySize)
            platform::Debug::LogError(
                std::string("HCAES128: the cipher password is not set or is shorter than 16 "
                            "characters (") +
                HCAES128::kResource + " or JELLYBOX_CIPHER_PASSWORD)");
        else
            s.key = password.substr(0, kKeySize);
    }
    // Returned by copy under the lock, so a later Reload cannot change a key in use.
    return s.key;
}

}  // namespace

std::string HCAES128::Encrypt(const std::string& data) {
    const std::string key = Key();
    if (key.empty()) return {};
    auto cipher = platform::Cipher::Aes128CbcEncrypt(key, key, data);
    return cipher ? platform::Base64::Encode(*cipher) : std::string();
}

std::optional<std::string> HCAES128::Decrypt(const std::string& data) {
    const std::string key = Key();
    if (key.empty()) return std::nullopt;
    auto bytes = platform::Base64::Decode(data);
    if (!bytes) return std::nullopt;
    auto plain = platform::Cipher::Aes128CbcDecrypt(key, key, *bytes);
    // Nullopt keeps a failure apart from an empty text that was decrypted correctly.
    if (!plain) return std::nullopt;
    return platform::ByteView(*plain).str();
}

void HCAES128::Reload() {
    KeyState& s = state();
    std::lock_guard<std::mutex> lock(s.lock);
    s.loaded = false;
    s.key.clear();
}

}  // namespace HALCY::Common
