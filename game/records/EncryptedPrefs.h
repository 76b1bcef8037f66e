#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/records/RecordFormat.h"
#include "game/records/RecordSettings.h"
#include "platform/core/Debug.h"
#include "platform/crypto/Cipher.h"

// Lists of records kept in the persistent store in the obscured form the saves have always had:
// the store key is the key name obscured with the key pass phrase, the value is the Base64 text
// of the list's bytes obscured with the value pass phrase. Obscuring is triple DES (ECB, PKCS#7)
// keyed by the MD5 of the pass phrase, written as Base64. It hides the records from a casual
// look; it is not protection against someone who has the game's settings.
//
// Failures (a damaged value, a list of another type, missing pass phrases) are logged as errors
// and read as none; a failed write stores nothing.
//
// A list written again and again (the Infinite board, at every rest) costs only what changed: the
// store key is obscured once per name, and each name keeps a sealer that re-runs the cipher only
// on the blocks that differ from its last value. For the frame thread only.
class EncryptedPrefs {
public:
    explicit EncryptedPrefs(std::optional<RecordSettings> settings) : settings_(std::move(settings)) {}

    static std::optional<std::string> Obscure(std::string_view text, std::string_view passPhrase);
    static std::optional<std::string> Reveal(std::string_view obscured, std::string_view passPhrase);

    template <class R>
    std::optional<std::vector<R>> GetList(const std::string& keyName) const {
        std::optional<platform::Bytes> bytes = ReadBytes(keyName);
        if (!bytes) return std::nullopt;
        auto list = RecordFormat::Read<R>(*bytes);
        if (!list) {
            platform::Debug::LogError("Stored list " + keyName + " cannot be read: " + list.error());
            return std::nullopt;
        }
        return std::move(list).value();
    }
    template <class R>
    bool SetList(const std::string& keyName, const std::vector<R>& list) const {
        return WriteBytes(keyName, RecordFormat::Write(list));
    }

    // A single record is stored as a list of one; reading takes entry 0, none when there is none.
    template <class R>
    std::optional<R> GetData(const std::string& keyName) const {
        auto list = GetList<R>(keyName);
        if (!list || list->empty()) return std::nullopt;
        return list->front();
    }
    template <class R>
    bool SetData(const std::string& keyName, const R& record) const {
        return SetList(keyName, std::vector<R>{record});
    }

    // The store key that keyName is kept under; none without settings.
    std::optional<std::string> StoreKey(const std::string& keyName) const;

private:
    std::optional<platform::Bytes> ReadBytes(const std::string& keyName) const;
    bool WriteBytes(const std::string& keyName, const platform::Bytes& bytes) const;

    std::optional<RecordSettings> settings_;
    // Follows from settings_ alone, so a copy or an assignment starts without it.
    struct Memo {
        std::unordered_map<std::string, std::string> storeKeys;
        std::unordered_map<std::string, platform::TripleDesEcbSealer> sealers;
        Memo() = default;
        Memo(const Memo&) {}
        Memo& operator=(const Memo&) {
            storeKeys.clear();
            sealers.clear();
            return *this;
        }
    };
    mutable Memo memo_;
};
