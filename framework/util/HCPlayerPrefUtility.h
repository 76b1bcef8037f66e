#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace HALCY::Common {

// Typed values in the persistent store, as JSON text, optionally enciphered with HCAES128 (both
// the key and the text; the cipher is deterministic, so a key always enciphers the same way).
// A stored value that does not decipher or parse as T reads as the default; nothing throws.
class HCPlayerPrefUtility {
public:
    template <class T>
    static void SetData(const std::string& key, const T& value, bool encryption = false) {
        StoreText(key, nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  encryption);
    }

    template <class T>
    static T GetData(const std::string& originalKey, const T& defaultValue, bool encryption = false) {
        std::optional<std::string> text = ReadText(originalKey, encryption);
        if (!text || text->empty()) return defaultValue;
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded()) return defaultValue;
        try {
            return j.get<T>();
        } catch (const nlohmann::json::exception&) {
            return defaultValue;
        }
    }

    static bool HasKey(const std::string& key, bool encryption = false);
    static void DeleteKey(const std::string& key, bool encryption = false);

private:
    static void StoreText(const std::string& key, const std::string& json, bool encryption);
    // The deciphered text under the key; none when absent or unreadable.
    static std::optional<std::string> ReadText(const std::string& key, bool encryption);
    // The key as stored: enciphered when asked; empty when it cannot be enciphered.
    static std::string StoredKey(const std::string& key, bool encryption);
};

}  // namespace HALCY::Common
