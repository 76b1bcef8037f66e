/*
 * Loads JSON string tables into one map from id to text, holding just the current language's
 * column. The language code is first reduced to "jp" or "en", and that type decides whether a
 * change needs a reload. A reload empties the map and sends the remembered paths through
 * LoadStringAsset again, then raises the change event, so listeners already read the new texts.
 */
#include "brimwell/Localization/LocalizationManager.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"
#include "platform/json/Json.h"

namespace Brimwell::Localization {
namespace {

std::string EmptyText(int64_t id) { return std::to_string(id) + " is empty"; }

// "String_id" as a number or as text holding a whole number; anything else counts as 0.
int32_t ReadId(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<int32_t>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        // 12.0 gives 12, while 12.5 gives 0.
        return d == static_cast<int32_t>(d) ? static_cast<int32_t>(d) : 0;
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        int32_t id = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
        // The whole text must be consumed: "12" gives 12, but "12a" and " 12" give 0.
        if (ec == std::errc() && end == s.data() + s.size()) return id;
    }
    return 0;
}

}  // namespace

const char* LanguageTypeName(LanguageType type) {
    switch (type) {
        case LanguageType::jp: return "jp";
        case LanguageType::en: return "en";
        case LanguageType::max: break;
    }
    return "max";
}

void LocalizationManager::Awake() {
    Singleton::Awake();
    switch (platform::Device::systemLanguage()) {
        case platform::SystemLanguage::Korean: language = "kr"; break;
        case platform::SystemLanguage::Japanese: language = "jp"; break;
        default: language = "en"; break;
    }
}

void LocalizationManager::SetLanguage(const std::string& value) {
    language = value;
    Reload();
}

// The type starts as max, so the first call reports a change. "kr" from Awake becomes "en" here.
bool LocalizationManager::NormalizeLanguage() {
    if (language != "jp") language = "en";
    LanguageType type = language == "jp" ? LanguageType::jp : LanguageType::en;
    bool changed = type != _currentLanguageType;
    _currentLanguageType = type;
    return changed;
}

void LocalizationManager::Reload() {
    // Going from "en" to "kr" ends as the same type, so nothing is reloaded and no event is
    // raised.
    if (!NormalizeLanguage()) return;
    stringDic.clear();
    // The list must be emptied first: LoadStringAsset skips paths it finds there and appends to
    // it, which would also upset a loop over the member itself.
    std::vector<std::string> paths = std::move(loadAssetPaths);
    loadAssetPaths.clear();
    for (const std::string& path : paths) LoadStringAsset(path);
    OnChangeLanguageType(_currentLanguageType);
}

void LocalizationManager::LoadStringAsset(const std::string& assetPath) {
    if (assetPath.empty() || std::ranges::find(loadAssetPaths, assetPath) != loadAssetPaths.end()) return;
    // The first load settles the language without raising the event.
    if (!init_) {
        init_ = true;
        NormalizeLanguage();
    }
    auto text = platform::Resources::LoadText(assetPath);
    if (!text) {
        platform::Debug::Log("Load failed localization json = " + assetPath);
        return;
    }
    platform::Debug::Log("Start Load localization json = " + assetPath);
    // With exceptions turned off, a parse error comes back as a discarded value.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        platform::Debug::LogError("Malformed localization json = " + assetPath);
        return;
    }
    if (root.is_object() && root.contains("StringList") && root["StringList"].is_array()) {
        for (const nlohmann::json& entry : root["StringList"]) {
            if (!entry.is_object()) continue;
            int32_t id = entry.contains("String_id") ? ReadId(entry["String_id"]) : 0;
            std::string value = platform::JsonString(entry, language);
            if (value.empty()) value = EmptyText(id);
            // Ids are shared by all loaded tables. On a duplicate, emplace keeps the earlier text
            // and the later one is dropped.
            if (!stringDic.emplace(id, std::move(value)).second)
                platform::Debug::LogError(std::to_string(id) + " is Already Used.");
        }
    }
    platform::Debug::Log("Finish Load localization json = " + assetPath);
    // Recorded only at the end, so a path that failed can be tried again by a later call.
    loadAssetPaths.push_back(assetPath);
}

std::string LocalizationManager::GetString(int32_t stringNumber) const {
    auto it = stringDic.find(stringNumber);
    return it != stringDic.end() ? it->second : EmptyText(stringNumber);
}

}  // namespace Brimwell::Localization
