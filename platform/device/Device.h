#pragma once
#include <optional>
#include <string>

namespace platform {

// The languages the game tells apart; every other system language reads as Other.
enum class SystemLanguage { Korean, Japanese, English, Other };

// Facts about the device and its services. The overrides exist for tests and headless runs.
class Device {
public:
    // From the user's preferred locales (the first one); English when none is set.
    static SystemLanguage systemLanguage();
    static void OverrideSystemLanguage(std::optional<SystemLanguage> language);

    // The machine's model name and the operating system's description, for support mails.
    static std::string deviceModel();
    static std::string operatingSystem();

    // Hands the address to the system (browser, mail program). Without a window (headless) it
    // is only logged. The last address asked for is kept either way.
    static bool OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();
};

}  // namespace platform
