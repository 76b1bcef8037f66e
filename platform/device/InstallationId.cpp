/*
 * Makes an identifier for an installation by mixing the device's identifier with random digits,
 * and keeps it in PlayerPrefs. InstallationIdCache looks in memory first, then in the stored
 * preference, and only then calls the create function passed to it, saving what that returns.
 */
#include "platform/device/InstallationId.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Debug.h"
#include "platform/core/RunState.h"
#include "platform/crypto/Digest.h"
#include "platform/storage/PlayerPrefs.h"

namespace platform {
namespace {

// Expects '0' to '9' or capital 'A' to 'F' ('A' is 65, giving 10), which is why both inputs are
// upper-cased before mixing.
int DigitValue(unsigned char c) { return c < 65 ? c - 48 : c - 65 + 10; }
char DigitChar(int v) { return static_cast<char>(v < 10 ? 48 + v : 65 + v - 10); }

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

}  // namespace

std::string InstallationId::RandomHex() {
    Bytes bytes(16);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        Debug::LogError("InstallationId: the secure random source failed");
    // Version 4 and the RFC 4122 variant, as a random identifier's text form carries them.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // The 13th digit of the text is therefore 4 and the 17th is 8, 9, A or B.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    return Upper(Digest::Hex(bytes));
}

std::string InstallationId::MixHexDigits(const std::string& a, const std::string& b) {
    const size_t shorter = std::min(a.size(), b.size());
    std::string out;
    out.reserve(std::max(a.size(), b.size()));
    for (size_t i = 0; i < shorter; ++i) {
        int v = DigitValue(static_cast<unsigned char>(a[i])) + DigitValue(static_cast<unsigned char>(b[i]));
        // Addition modulo 16 without a carry; one subtraction is enough, as 15 + 15 = 30. "9F"
        // with "8" gives 9 + 8 = 17, so 1, and the unmatched "F" is appended: "1F".
        if (v >= 16) v -= 16;
        out += DigitChar(v);
    }
    const std::string& longer = a.size() > b.size() ? a : b;
    out.append(longer, shorter);
    return out;
}

std::string InstallationId::Create(const std::string& deviceIdentifier) {
    std::string device = Upper(deviceIdentifier);
    // Dashes are no digits and would spoil the sums, so they go before the mixing.
    std::erase(device, '-');
    return MixHexDigits(device, RandomHex());
}

InstallationIdCache::InstallationIdCache() {
    // The callback holds this pointer, so the object must still be alive at the same address when
    // it runs.
    ResetWhenEngineEnds([this] { Reset(); });
}

const std::string& InstallationIdCache::UniqueUserID(const std::string& key,
                                                     const std::function<std::string()>& create,
                                                     const std::function<void(const std::string&)>& log) {
    std::string& cache = _uniqueUserID;
    // Once filled, the cache answers without looking at the key, the store or the log callback.
    if (!cache.empty()) return cache;
    cache = PlayerPrefs::GetString(key);
    if (cache.empty()) {
        cache = create();
        PlayerPrefs::SetString(key, cache);
    }
    if (log) log("UniqueUserID = " + cache);
    return cache;
}

}  // namespace platform
