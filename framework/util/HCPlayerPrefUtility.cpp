/*
 * Keeps text in PlayerPrefs, applying the cipher to key and value together. Each operation passes
 * its key through StoredKey, so an entry must be read, tested and deleted with the same encryption
 * flag it was stored with.
 */
#include "framework/util/HCPlayerPrefUtility.h"

#include "framework/util/HCAES128.h"
#include "platform/storage/PlayerPrefs.h"

namespace HALCY::Common {

std::string HCPlayerPrefUtility::StoredKey(const std::string& key, bool encryption) {
    return encryption ? HCAES128::Encrypt(key) : key;
}

void HCPlayerPrefUtility::StoreText(const std::string& key, const std::string& json, bool encryption) {
    std::string storedKey = StoredKey(key, encryption);
    std::string text = encryption ? HCAES128::Encrypt(json) : json;
    // Without a cipher setting nothing is stored rather than a value in the clear.
    if (storedKey.empty() || (encryption && text.empty())) return;
    platform::PlayerPrefs::SetString(storedKey, text);
}

std::optional<std::string> HCPlayerPrefUtility::ReadText(const std::string& key, bool encryption) {
    std::string storedKey = StoredKey(key, encryption);
    // HasKey tells an absent entry from one holding empty text.
    if (storedKey.empty() || !platform::PlayerPrefs::HasKey(storedKey)) return std::nullopt;
    std::string text = platform::PlayerPrefs::GetString(storedKey);
    if (!encryption) return text;
    return HCAES128::Decrypt(text);
}

bool HCPlayerPrefUtility::HasKey(const std::string& key, bool encryption) {
    std::string storedKey = StoredKey(key, encryption);
    // A key that cannot be enciphered reports as absent, in line with StoreText, which stores
    // nothing for it.
    return !storedKey.empty() && platform::PlayerPrefs::HasKey(storedKey);
}

void HCPlayerPrefUtility::DeleteKey(const std::string& key, bool encryption) {
    std::string storedKey = StoredKey(key, encryption);
    // Without this test, a key that failed to encipher would ask the store to delete the empty
    // key.
    if (!storedKey.empty()) platform::PlayerPrefs::DeleteKey(storedKey);
}

}  // namespace HALCY::Common
