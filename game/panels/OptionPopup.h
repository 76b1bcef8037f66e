#pragma once
#include <string>
#include <vector>

#include "game/gdpr/TermsType.h"
#include "game/panels/BasePopup.h"
#include "platform/core/Ref.h"

namespace TillowPackage::GDPR {
class TermsUI;
}
namespace platform {
class Toggle;
class ToggleGroup;
}  // namespace platform

// Sound on or off, the interface language, the terms viewers and the contact mail.
class OptionPopup : public BasePopup {
    JB_COMPONENT(OptionPopup)
public:
    enum class EOptionToggleLang { JP = 0, EN = 1 };

    // The support mailbox comes from the setting "config/support" (key "mailTo"), which the
    // environment variable JELLYBOX_SUPPORT_MAIL overrides.
    OptionPopup();

    platform::Ref<TillowPackage::GDPR::TermsUI> m_termsScript;  // the viewer last opened
    platform::Ref<platform::Toggle> soundToggle;
    std::vector<platform::Ref<platform::Toggle>> m_toggleLangList;  // Japanese first
    platform::Ref<platform::ToggleGroup> localizationToggleGroup;
    std::string MailTo;

    // Shows the stored settings; the toggles change without running their handlers.
    void ResetUI();
    void SetLanguageJP();
    void SetLanguageEN();
    void OnSoundToggle();
    // The viewer of each text, on the popup stack's layer "CommonPopup" (nothing opens without it).
    void ShowTerms();
    void ShowPrivacy();
    void ShowLicense();
    void ShowTermsPopup(TillowPackage::GDPR::TermsType termsType);
    void ShowContactUs();
    void SendEmail();
    // URL escaping with "%20" for spaces.
    static std::string EscapeURL(const std::string& url);

private:
    void SetLanguage(EOptionToggleLang lang);
};
