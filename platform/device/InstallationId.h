#pragma once
#include <functional>
#include <string>

namespace platform {

// The per-installation user identifier both device managers keep in the persistent store: the
// device identifier and a fresh random identifier added hexadecimal digit by digit (mod 16).
class InstallationId {
public:
    // A new random 128-bit identifier from the system's secure random source, as 32 upper-case
    // hexadecimal digits (its 8-4-4-4-12 form without the dashes).
    static std::string RandomHex();
    // The digit-wise sum of two upper-case hexadecimal texts; the longer one's tail is kept.
    static std::string MixHexDigits(const std::string& a, const std::string& b);
    // Mixes the device identifier (upper-cased, "-" removed) with a new RandomHex().
    static std::string Create(const std::string& deviceIdentifier);
};

// What a device manager keeps for the run: the identifier once read, and the vibration flags.
// Kept in a static: it forgets what it read when the engine ends.
class InstallationIdCache {
public:
    InstallationIdCache();
    InstallationIdCache(const InstallationIdCache&) = delete;
    InstallationIdCache& operator=(const InstallationIdCache&) = delete;

    // The identifier kept under `key`: the one read before in this run, else the stored one, else
    // a new one made by `create` and stored. `log` hears "UniqueUserID = <id>" when it is read.
    const std::string& UniqueUserID(const std::string& key, const std::function<std::string()>& create,
                                    const std::function<void(const std::string&)>& log);
    // False: nothing marks a device as unable to vibrate.
    bool NotSupportVibration() {
        _initStaticValues = true;
        return _notSupportVibration;
    }
    // Forgets what this run has read (a restart, for tests).
    void Reset() {
        _uniqueUserID.clear();
        _initStaticValues = false;
    }

private:
    std::string _uniqueUserID;
    bool _initStaticValues = false;
    bool _notSupportVibration = false;
};

}  // namespace platform
