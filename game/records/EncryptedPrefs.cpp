/*
 * Carries a list's bytes to the store and back. Writing encodes the bytes as Base64, seals that
 * text and encodes the result again; reading undoes the same layers in reverse. Both paths begin
 * by obtaining the store key, which exists only when settings do, so settings_ is used afterwards
 * without another check.
 */
#include "game/records/EncryptedPrefs.h"

#include "platform/crypto/Base64.h"
#include "platform/crypto/Cipher.h"
#include "platform/crypto/Digest.h"
#include "platform/storage/PlayerPrefs.h"

using platform::Base64;
using platform::Cipher;
using platform::Digest;

// PKCS#7 padding adds at least one byte, so a 10-byte text grows to 16 bytes and comes out as 24
// characters.
std::optional<std::string> EncryptedPrefs::Obscure(std::string_view text, std::string_view passPhrase) {
    auto sealed = Cipher::TripleDesEcbEncrypt(Digest::Md5(passPhrase), text);
    if (!sealed) return std::nullopt;
    return Base64::Encode(*sealed);
}

std::optional<std::string> EncryptedPrefs::Reveal(std::string_view obscured, std::string_view passPhrase) {
    auto sealed = Base64::Decode(obscured);
    if (!sealed) return std::nullopt;
    auto plain = Cipher::TripleDesEcbDecrypt(Digest::Md5(passPhrase), *sealed);
    if (!plain) return std::nullopt;
    return platform::ByteView(*plain).str();
}

std::optional<std::string> EncryptedPrefs::StoreKey(const std::string& keyName) const {
    if (!settings_) return std::nullopt;
    if (auto known = memo_.storeKeys.find(keyName); known != memo_.storeKeys.end()) return known->second;
    auto key = Obscure(keyName, settings_->keyPassPhrase);
    // Only a successful result is remembered; after a failure the next call tries again.
    if (key) memo_.storeKeys.emplace(keyName, *key);
    return key;
}

std::optional<platform::Bytes> EncryptedPrefs::ReadBytes(const std::string& keyName) const {
    auto key = StoreKey(keyName);
    if (!key) return std::nullopt;
    std::string stored = platform::PlayerPrefs::GetString(*key, "");
    if (stored.empty()) return std::nullopt;
    auto text = Reveal(stored, settings_->valuePassPhrase);
    // Empty stored text gave none silently; text that is present but cannot be revealed is logged
    // as damage.
    if (!text) {
        platform::Debug::LogError("Stored list " + keyName + " cannot be read: its value is damaged");
        return std::nullopt;
    }
    if (text->empty()) return std::nullopt;
    auto bytes = Base64::Decode(*text);
    if (!bytes)
        platform::Debug::LogError("Stored list " + keyName + " cannot be read: its text is not Base64");
    return bytes;
}

bool EncryptedPrefs::WriteBytes(const std::string& keyName, const platform::Bytes& bytes) const {
    auto key = StoreKey(keyName);
    std::optional<platform::Bytes> sealed;
    if (key) {
        // A known name gets its existing sealer back, which still holds the last value to compare
        // blocks with.
        auto sealer = memo_.sealers.try_emplace(keyName, Digest::Md5(settings_->valuePassPhrase)).first;
        sealed = sealer->second.Seal(Base64::Encode(bytes));
    }
    if (!sealed) {
        platform::Debug::LogError("Stored list " + keyName + " was not written");
        return false;
    }
    // Reached only with both key and sealed value, so a failure leaves the previous entry in
    // place.
    platform::PlayerPrefs::SetString(*key, Base64::Encode(*sealed));
    return true;
}
