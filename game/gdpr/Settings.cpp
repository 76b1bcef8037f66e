/*
 * Reads one JSON asset into a single Settings object that is kept until the engine ends, and
 * builds resource paths per language. The instance call loads on demand: text, parse, string
 * fields, fonts, then the localization table whose path comes from the fields just read. Template
 * paths are only stored at load and looked up on each request, so a template may be registered
 * after the settings are loaded.
 */
#include "game/gdpr/Settings.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/RunState.h"
#include "platform/json/Json.h"
#include "platform/ui/Font.h"

using HALCY::Common::HCLocalizationManager;
using HALCY::Common::LanguageType;

namespace TillowPackage::GDPR {

// Sole owner of the settings. Pointers handed out by instance() are borrowed and end when the
// engine-end reset below runs.
std::unique_ptr<Settings> Settings::s_instance;

namespace {

// Gives null both for an empty family, silently, and for one that is not installed, with a
// warning. Users of the fonts test for null and keep the font they have.
std::shared_ptr<platform::Font> FontOf(const nlohmann::json& doc, const char* key) {
    std::string family = platform::JsonString(doc, key);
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
    // Exceptions are off here: malformed text yields a discarded value, which is not an object, so
    // bad syntax and a wrong top-level type share the error path below.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        platform::Debug::LogError(std::string(SETTINGS_ASSET_PATH) + " is not a JSON object");
        return nullptr;
    }
    auto s = std::make_unique<Settings>();
    // The texts go by their field names; a missing one keeps its default.
    static constexpr std::pair<const char*, std::string Settings::*> kTexts[] = {
        {"inputBirthDate", &Settings::inputBirthDate},
        {"datePickerPrefab", &Settings::datePickerPrefab},
        {"datePickerCellPrefab", &Settings::datePickerCellPrefab},
        {"gdprTerms", &Settings::gdprTerms},
        {"gdprTermsWeb", &Settings::gdprTermsWeb},
        {"terms", &Settings::terms},
        {"termsWeb", &Settings::termsWeb},
        {"textAssetResourcesPath", &Settings::textAssetResourcesPath},
        {"privacyPolicyGDPRFileName", &Settings::privacyPolicyGDPRFileName},
        {"openSourceLicenseFileName", &Settings::openSourceLicenseFileName},
        {"termsOfUseFileName", &Settings::termsOfUseFileName},
        {"privacyPolicyFileName", &Settings::privacyPolicyFileName},
        {"localizationFileName", &Settings::localizationFileName},
        {"_privacyPolicyGDPRWeb", &Settings::_privacyPolicyGDPRWeb},
        {"_openSourceLicense", &Settings::_openSourceLicense},
        {"_termsOfUseWeb", &Settings::_termsOfUseWeb},
        {"_privacyPolicyWeb", &Settings::_privacyPolicyWeb},
    };
    // The field's present value is passed as the fallback, which is how textAssetResourcesPath
    // stays "Text Assets/" without a key.
    for (const auto& [key, field] : kTexts) (*s).*field = platform::JsonString(doc, key, (*s).*field);
    s->font_Plain = FontOf(doc, "font_Plain");
    s->font_Rich = FontOf(doc, "font_Rich");
    return s;
}

const Settings* Settings::instance() {
    // A static initializer runs once, so the reset is registered a single time however many loads
    // fail and are tried again.
    [[maybe_unused]] static const bool reset = platform::ResetWhenEngineEnds([] { s_instance.reset(); });
    if (!s_instance) {
        s_instance = Load();
        if (!s_instance) {
            platform::Debug::LogError("Missing GDPR Setting. Create GDPR Setting Under Resources Folder.");
            return nullptr;
        }
        // Runs after s_instance is set, so a call to instance() from within this step would find
        // the loaded object instead of loading again.
        HCLocalizationManager::Instance()->LoadStringAsset(s_instance->LocalizationFileName());
    }
    return s_instance.get();
}

// For example, "terms" with the language column "kr" gives "terms_kr".
std::string Settings::GetLanguageTypePath(const std::string& fileName, LanguageType languageType) {
    return fileName + "_" + HALCY::Common::LanguageTypeName(languageType);
}

std::string Settings::GetCurrentLanguageTypePath(const std::string& fileName) {
    return GetLanguageTypePath(fileName, HCLocalizationManager::Instance()->CurrentLanguageType());
}

}  // namespace TillowPackage::GDPR
