#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace platform {

// The languages the game tells apart; every other system language reads as Other.
enum class SystemLanguage { Korean, Japanese, English, Other };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Facts about the device and its services. Screen size is Screen's. The overrides exist for tests
// and headless runs; each stays until cleared with nullopt.
class Device {
public:
    // From the locale: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set;
    // "ja_JP.UTF-8" is Japanese. English for the C locale or when none is set.
    static SystemLanguage systemLanguage();
    static void OverrideSystemLanguage(std::optional<SystemLanguage> language);

    // The country of the same locale, two capital letters: "ja_JP.UTF-8" is "JP". Empty when the
    // locale names none (C, POSIX, "en").
    static std::string systemRegion();
    static void OverrideSystemRegion(std::optional<std::string> region);

    static std::string platformName();  // "Linux", "Windows"...

    // The part of the screen clear of notches and rounded corners, in screen pixels from the
    // bottom-left: the whole screen on this platform.
    static Rect safeArea();
    static void OverrideSafeArea(std::optional<Rect> area);

    // The machine's model name and the operating system's description, for support mails.
    static std::string deviceModel();
    static std::string operatingSystem();

    // 32 upper-case hex digits, the same on every run on this machine: a digest of the machine's
    // id salted with the game's name, so that the raw id never leaves the machine.
    static std::string deviceUniqueIdentifier();

    // Hands an http, https or mailto address to the system (browser, mail program); any other
    // scheme is refused with a logged error. Without a window (headless) it is only logged. The
    // last address asked for is kept either way.
    static bool OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();
    // Takes the addresses that pass the scheme filter in place of the system (tests: a browser
    // that takes the page or refuses it); null: the system's.
    static void OverrideURLOpener(std::function<bool(const std::string& url)> opener);

    // The system clipboard while a window is open; an in-process one otherwise.
    static std::string clipboard();
    static void SetClipboard(const std::string& text);

    // Reachable over the local network while an interface other than loopback is up with an
    // address.
    static NetworkReachability internetReachability();
    static void OverrideReachability(std::optional<NetworkReachability> reachability);
    // Any reachability at all: what the connectivity watchers and the consent ask.
    static bool IsInternetReachable();

    static const std::string& applicationVersion();
    static void SetApplicationVersion(std::string version);
};

}  // namespace platform
