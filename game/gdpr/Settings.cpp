#include "game/gdpr/Settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/RunState.h"
#include "platform/ui/Font.h"

using HALCY::Common::HCLocalizationManager;
using HALCY::Common::LanguageType;

namespace TillowPackage::GDPR {

std::unique_ptr<Settings> Settings::s_instance;

namespace {

std::string String(const nlohmann::json& doc, const char* key, std::string fallback = {}) {
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::shared_ptr<platform::Font> FontOf(const nlohmann::json& doc, const char* key) {
    std::string family = String(doc, key);
    if (family.empty()) return nullptr;
    auto face = platform::Font::FindJapaneseFace(family, false);
    if (!face) {
        platform::Debug::LogWarning("GDPR Settings: font \"" + family + "\" is not installed");
        return nullptr;
    }
    return platform::Font::Open(*face, platform::Font::FindJapaneseFace(family, true));
}

}  // namespace

platform::SceneObject* Settings::Template(const std::string& path) {
    return path.empty() ? nullptr : platform::Resources::LoadTemplate(path);
}

std::unique_ptr<Settings> Settings::Load() {
    auto text = platform::Resources::LoadText(SETTINGS_ASSET_PATH);
    if (!text) return nullptr;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        platform::Debug::LogError(std::string(SETTINGS_ASSET_PATH) + " is not a JSON object");
        return nullptr;
    }
    auto s = std::make_unique<Settings>();
    s->inputBirthDate = String(doc, "inputBirthDate");
    s->datePickerPrefab = String(doc, "datePickerPrefab");
    s->datePickerCellPrefab = String(doc, "datePickerCellPrefab");
    s->gdprTerms = String(doc, "gdprTerms");
    s->gdprTermsWeb = String(doc, "gdprTermsWeb");
    s->terms = String(doc, "terms");
    s->termsWeb = String(doc, "termsWeb");
    s->textAssetResourcesPath = String(doc, "textAssetResourcesPath", s->textAssetResourcesPath);
    s->privacyPolicyGDPRFileName = String(doc, "privacyPolicyGDPRFileName");
    s->openSourceLicenseFileName = String(doc, "openSourceLicenseFileName");
    s->termsOfUseFileName = String(doc, "termsOfUseFileName");
    s->privacyPolicyFileName = String(doc, "privacyPolicyFileName");
    s->localizationFileName = String(doc, "localizationFileName");
    s->_privacyPolicyGDPRWeb = String(doc, "_privacyPolicyGDPRWeb");
    s->_openSourceLicense = String(doc, "_openSourceLicense");
    s->_termsOfUseWeb = String(doc, "_termsOfUseWeb");
    s->_privacyPolicyWeb = String(doc, "_privacyPolicyWeb");
    s->font_Plain = FontOf(doc, "font_Plain");
    s->font_Rich = FontOf(doc, "font_Rich");
    return s;
}

const Settings* Settings::instance() {
    [[maybe_unused]] static const bool reset = platform::ResetWhenEngineEnds([] { s_instance.reset(); });
    if (!s_instance) {
        s_instance = Load();
        if (!s_instance) {
            platform::Debug::LogError("Missing GDPR Setting. Create GDPR Setting Under Resources Folder.");
            return nullptr;
        }
        HCLocalizationManager::Instance()->LoadStringAsset(s_instance->LocalizationFileName());
    }
    return s_instance.get();
}

std::string Settings::GetLanguageTypePath(const std::string& fileName, LanguageType languageType) {
    return fileName + "_" + HALCY::Common::LanguageTypeName(languageType);
}

std::string Settings::GetCurrentLanguageTypePath(const std::string& fileName) {
    return GetLanguageTypePath(fileName, HCLocalizationManager::Instance()->CurrentLanguageType());
}

}  // namespace TillowPackage::GDPR
