#include "platform/device/Device.h"

#include <SDL2/SDL.h>
#include <sys/utsname.h>

#include <fstream>

#include "platform/core/Debug.h"
#include "platform/render/SdlContext.h"

namespace platform {
namespace {
std::optional<SystemLanguage> overrideLanguage;
std::string lastUrl;

SystemLanguage FromCode(const std::string& code) {
    std::string lang = code.substr(0, 2);
    if (lang == "ko") return SystemLanguage::Korean;
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "en") return SystemLanguage::English;
    return SystemLanguage::Other;
}

std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}
}  // namespace

SystemLanguage Device::systemLanguage() {
    if (overrideLanguage) return *overrideLanguage;
    SystemLanguage result = SystemLanguage::English;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) result = FromCode(locales[0].language);
        SDL_free(locales);
    }
    return result;
}

void Device::OverrideSystemLanguage(std::optional<SystemLanguage> language) { overrideLanguage = language; }

std::string Device::deviceModel() {
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    std::string model = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
    return model.empty() ? std::string("PC") : model;
}

std::string Device::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return SDL_GetPlatform();
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

bool Device::OpenURL(const std::string& url) {
    lastUrl = url;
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

}  // namespace platform
