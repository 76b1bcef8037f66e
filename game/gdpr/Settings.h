#pragma once
#include <memory>
#include <string>

#include "framework/localization/HCLocalizationManager.h"

namespace platform {
class Font;
class SceneObject;
}  // namespace platform

namespace TillowPackage::GDPR {

// The consent package's settings, the data asset "GDPR Settings" (a JSON object whose template
// fields name registered templates by resource path). Loaded on first use and kept for the run;
// the scene set-up registers the templates (RegisterConsentTemplates).
class Settings {
public:
    static constexpr const char* SETTINGS_ASSET_PATH = "GDPR Settings";

    // The loaded settings; nullptr (logged) when the asset is missing or unreadable, and the next
    // call tries again. The first load adds the consent string table to the localization.
    static const Settings* instance();

    // fileName + "_" + the language's column name ("kr", "jp", "en").
    static std::string GetLanguageTypePath(const std::string& fileName,
                                           HALCY::Common::LanguageType languageType);
    static std::string GetCurrentLanguageTypePath(const std::string& fileName);

    // Templates by the resource paths the asset names; none while no builder is registered.
    platform::SceneObject* InputBirthDate() const { return Template(inputBirthDate); }
    platform::SceneObject* DatePickerPrefab() const { return Template(datePickerPrefab); }
    platform::SceneObject* DatePickerCellPrefab() const { return Template(datePickerCellPrefab); }
    platform::SceneObject* GDPRTerms() const { return Template(gdprTerms); }
    platform::SceneObject* GDPRTermsWeb() const { return Template(gdprTermsWeb); }
    platform::SceneObject* Terms() const { return Template(terms); }
    platform::SceneObject* TermsWeb() const { return Template(termsWeb); }
    const std::string& PrivacyPolicyGDPRWeb() const { return _privacyPolicyGDPRWeb; }
    const std::string& OpenSourceLicenseWeb() const { return _openSourceLicense; }
    const std::string& TermsOfUseWeb() const { return _termsOfUseWeb; }
    const std::string& PrivacyPolicyWeb() const { return _privacyPolicyWeb; }
    const std::shared_ptr<platform::Font>& Font_Plain() const { return font_Plain; }
    const std::shared_ptr<platform::Font>& Font_Rich() const { return font_Rich; }
    // Resource paths: textAssetResourcesPath followed by the file name.
    std::string PrivacyPolicyGDPRFileName() const {
        return textAssetResourcesPath + privacyPolicyGDPRFileName;
    }
    std::string OpenSourceLicenseFileName() const {
        return textAssetResourcesPath + openSourceLicenseFileName;
    }
    std::string TermsOfUseFileName() const { return textAssetResourcesPath + termsOfUseFileName; }
    std::string PrivacyPolicyFileName() const { return textAssetResourcesPath + privacyPolicyFileName; }
    std::string LocalizationFileName() const { return textAssetResourcesPath + localizationFileName; }

private:
    static platform::SceneObject* Template(const std::string& path);

    std::string inputBirthDate;
    std::string datePickerPrefab;
    std::string datePickerCellPrefab;
    std::string gdprTerms;
    std::string gdprTermsWeb;
    std::string terms;
    std::string termsWeb;
    std::string textAssetResourcesPath = "Text Assets/";
    std::string privacyPolicyGDPRFileName;
    std::string openSourceLicenseFileName;
    std::string termsOfUseFileName;
    std::string privacyPolicyFileName;
    std::string localizationFileName;
    std::string _privacyPolicyGDPRWeb;
    std::string _openSourceLicense;
    std::string _termsOfUseWeb;
    std::string _privacyPolicyWeb;
    // This engine has no sprite sets or style sheets for rich text; the fonts, named by family,
    // are applied where set.
    std::shared_ptr<platform::Font> font_Plain;
    std::shared_ptr<platform::Font> font_Rich;

    static std::unique_ptr<Settings> Load();
    static std::unique_ptr<Settings> s_instance;
};

}  // namespace TillowPackage::GDPR
