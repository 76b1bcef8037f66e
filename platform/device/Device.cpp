/*
 * Answers questions about the machine from environment variables, system files, POSIX calls and
 * SDL. Where an override exists, it is looked at first and the real source is read only when it is
 * empty; real answers are not cached, so each call reads them again. URL opening and the clipboard
 * depend on whether SDL has a window and take another path without one. The overrides, the last
 * URL, the local clipboard and the version are file-wide variables shared by the static methods,
 * with no locking.
 */
#include "platform/device/Device.h"

#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/core/Debug.h"
#include "platform/core/RunState.h"
#include "platform/crypto/Digest.h"
#include "platform/device/Screen.h"
#include "platform/window/SdlContext.h"

namespace platform {
namespace {
std::optional<SystemLanguage> overrideLanguage;
std::optional<Rect> overrideSafeArea;
std::optional<std::string> overrideRegion;
std::optional<NetworkReachability> overrideReachability;
std::string lastUrl;
std::function<bool(const std::string&)> urlOpener;
std::string localClipboard;
std::string version = JELLYBOX_VERSION;
// Exists for its initialiser, which registers the lambda during static initialisation, so no
// method has to do it.
[[maybe_unused]] const bool reset = ResetWhenEngineEnds([] {
    overrideLanguage.reset();
    overrideSafeArea.reset();
    overrideReachability.reset();
    lastUrl.clear();
    urlOpener = nullptr;
    localClipboard.clear();
    version = JELLYBOX_VERSION;
});

// Only the first two characters count, so "ja", "ja_JP" and "ja_JP.UTF-8" all give Japanese. The
// comparison is case-sensitive.
SystemLanguage FromCode(const std::string& code) {
    std::string lang = code.substr(0, 2);
    if (lang == "ko") return SystemLanguage::Korean;
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "en") return SystemLanguage::English;
    return SystemLanguage::Other;
}

// A file that is missing or unreadable gives an empty string, which callers take as the sign to
// try their next source.
std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The locale of messages by the precedence gettext gives them: the first entry of LANGUAGE, then
// the POSIX order LC_ALL, LC_MESSAGES, LANG. Empty when none is set.
std::string MessagesLocale() {
    // A variable that is set but empty is passed over like an unset one. LANGUAGE may hold a list:
    // "ja:en" gives "ja".
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale(value);
        return locale.substr(0, locale.find(':'));
    }
    return {};
}

std::string Scheme(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme;
}
}  // namespace

SystemLanguage Device::systemLanguage() {
    if (overrideLanguage) return *overrideLanguage;
    std::string locale = MessagesLocale();
    // rfind with position 0 is a prefix test, so "C.UTF-8" counts as the C locale too.
    if (locale.empty() || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX")
        return SystemLanguage::English;
    return FromCode(locale);
}

void Device::OverrideSystemLanguage(std::optional<SystemLanguage> language) { overrideLanguage = language; }

std::string Device::systemRegion() {
    if (overrideRegion) return *overrideRegion;
    std::string locale = MessagesLocale();
    // The codeset and modifier go first: "ja_JP.UTF-8" becomes "ja_JP", and the part after '_' is
    // "JP".
    locale = locale.substr(0, locale.find_first_of(".@"));
    size_t sep = locale.find('_');
    std::string region = sep == std::string::npos ? std::string() : locale.substr(sep + 1);
    // Only two-letter countries pass; a numeric area such as the one in "es_419" gives an empty
    // region.
    if (region.size() != 2 || !std::isalpha(static_cast<unsigned char>(region[0])) ||
        !std::isalpha(static_cast<unsigned char>(region[1])))
        return {};
    for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return region;
}

void Device::OverrideSystemRegion(std::optional<std::string> region) { overrideRegion = std::move(region); }

std::string Device::platformName() { return SDL_GetPlatform(); }

Rect Device::safeArea() {
    if (overrideSafeArea) return *overrideSafeArea;
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Device::OverrideSafeArea(std::optional<Rect> area) { overrideSafeArea = area; }

std::string Device::deviceModel() {
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    // Uses whichever of the two names exists, joined by a space when both do.
    std::string model = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
    return model.empty() ? std::string("PC") : model;
}

std::string Device::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return SDL_GetPlatform();
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

std::string Device::deviceUniqueIdentifier() {
    std::string id = FirstLine("/etc/machine-id");
    if (id.empty()) id = FirstLine("/var/lib/dbus/machine-id");
    if (id.empty()) {
        // The host name is the last resort. The buffer is zeroed and one byte is held back, so the
        // text is terminated even if the name is cut.
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        id = host;
    }
    // The prefix, the cut to 16 bytes and the letter case all shape the result; changing any of
    // them gives every machine a new identifier.
    Bytes digest = Digest::Sha256("jellybox device id:" + id);
    digest.resize(16);
    std::string hex = Digest::Hex(digest);
    std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::toupper(c); });
    return hex;
}

bool Device::OpenURL(const std::string& url) {
    // Recorded before the filter, so even a refused address can be read back through
    // lastOpenedURL.
    lastUrl = url;
    std::string scheme = Scheme(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        Debug::LogError("OpenURL refused an address that is not http, https or mailto");
        return false;
    }
    // Asked after the scheme filter but before the window check, so a replacement opener also
    // works in headless runs.
    if (urlOpener) return urlOpener(url);
    if (!sdl::window()) {
        Debug::Log("OpenURL without a window: " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Debug::LogWarning(std::string("OpenURL failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

const std::string& Device::lastOpenedURL() { return lastUrl; }

void Device::OverrideURLOpener(std::function<bool(const std::string&)> opener) {
    urlOpener = std::move(opener);
}

std::string Device::clipboard() {
    if (!sdl::window()) return localClipboard;
    // SDL allocates this text and the caller owns it, hence the copy and the SDL_free. A null
    // result reads as empty.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void Device::SetClipboard(const std::string& text) {
    if (!sdl::window()) {
        localClipboard = text;
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Debug::LogWarning(std::string("clipboard: ") + SDL_GetError());
}

NetworkReachability Device::internetReachability() {
    if (overrideReachability) return *overrideReachability;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    // getifaddrs lists an interface once for each of its addresses; the walk stops at the first
    // entry that is usable and has an IPv4 or IPv6 address.
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        bool usable =
            (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
        // ifa_addr may be null for an interface without an address, so it is tested before the
        // family is read.
        bool addressed =
            a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        up = usable && addressed;
    }
    freeifaddrs(list);
    // The kind of link is not examined: any usable interface counts as local network, and the
    // carrier value comes only from an override.
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

bool Device::IsInternetReachable() { return internetReachability() != NetworkReachability::NotReachable; }

void Device::OverrideReachability(std::optional<NetworkReachability> reachability) {
    overrideReachability = reachability;
}

const std::string& Device::applicationVersion() { return version; }
void Device::SetApplicationVersion(std::string v) { version = std::move(v); }

}  // namespace platform
