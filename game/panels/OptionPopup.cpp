/*
 * Connects the option controls to the stored settings, the sound manager, the terms viewers and
 * the device's mail program. ResetUI copies stored values into the toggles, and the handlers write
 * changes back. The contact mail is built as a mailto link whose parts all pass through EscapeURL,
 * which rewrites the form encoding done by FormEncode.
 */
#include "game/panels/OptionPopup.h"

#include <cctype>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "game/gdpr/GDPRFlowUI.h"
#include "game/panels/TermsUI.h"
#include "game/play/MainGameUIManager.h"
#include "game/records/DataManager.h"
#include "game/sound/SoundManager.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"
#include "platform/json/Json.h"
#include "platform/ui/Toggle.h"

using namespace platform;

namespace {

// An environment variable that is set but empty counts as unset. Parsing is told not to throw, so
// malformed JSON yields a discarded value instead of an exception.
std::string SupportMailbox() {
    if (const char* env = std::getenv("JELLYBOX_SUPPORT_MAIL"); env && *env) return env;
    auto text = Resources::LoadText("config/support");
    if (!text) return {};
    return JsonString(nlohmann::json::parse(*text, nullptr, false), "mailTo");
}

// Form encoding: letters, digits and -_.!*() stay, a space becomes '+', the rest %XX.
std::string FormEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned because isalnum is undefined for negative values and the
    // shift below must give an index from 0 to 15. Multi-byte characters are escaped byte by byte.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' ||
            c == ')') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first, then low: '@' is 0x40, giving digits 4 and 0 and the text "%40".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

OptionPopup::OptionPopup() : MailTo(SupportMailbox()) {}

void OptionPopup::ResetUI() {
    if (DataManager* data = DataManager::Instance()) {
        size_t lang = static_cast<size_t>(data->GetLanguage());
        // A stored language outside the list, or one without a toggle, leaves the language toggles
        // as they are. A negative number becomes a huge size_t and fails the same test.
        if (lang < m_toggleLangList.size() && m_toggleLangList[lang])
            m_toggleLangList[lang]->SetIsOnWithoutNotify(true);
        if (soundToggle) soundToggle->SetIsOnWithoutNotify(data->IsSoundOn());
    }
}

// Does nothing unless the language's own toggle is on, so a handler called for a toggle being
// switched off stores nothing. After storing, the lobby is shown.
void OptionPopup::SetLanguage(EOptionToggleLang lang) {
    size_t at = static_cast<size_t>(lang);
    if (at >= m_toggleLangList.size() || !m_toggleLangList[at] || !m_toggleLangList[at]->isOn()) return;
    if (DataManager* data = DataManager::Instance()) data->SetLanguage(static_cast<int>(lang));
    if (auto* ui = MainGameUIManager::Instance()) ui->ShowLobby();
}

void OptionPopup::SetLanguageJP() { SetLanguage(EOptionToggleLang::JP); }
void OptionPopup::SetLanguageEN() { SetLanguage(EOptionToggleLang::EN); }

void OptionPopup::OnSoundToggle() {
    Toggle* toggle = soundToggle.get();
    if (!toggle) return;
    // The toggle means sound on while the manager takes a mute flag, hence the negation here and
    // not in the stored value.
    if (auto* sound = SoundManager::Instance()) sound->AllMuteSound(!toggle->isOn());
    if (DataManager* data = DataManager::Instance()) data->SetSoundOn(toggle->isOn());
}

void OptionPopup::ShowTerms() { ShowTermsPopup(TillowPackage::GDPR::TermsType::TermsOfUse); }
void OptionPopup::ShowPrivacy() { ShowTermsPopup(TillowPackage::GDPR::TermsType::PrivacyPolicy); }
void OptionPopup::ShowLicense() { ShowTermsPopup(TillowPackage::GDPR::TermsType::OpensourceLicense); }

void OptionPopup::ShowTermsPopup(TillowPackage::GDPR::TermsType termsType) {
    m_termsScript = TillowPackage::GDPR::GDPRFlowUI::ShowNormalTermUI(termsType, false);
}

void OptionPopup::ShowContactUs() { SendEmail(); }

void OptionPopup::SendEmail() {
    std::string subject = EscapeURL("Bug report / Other inquiries.");
    std::string body =
        EscapeURL("-------Information-------\nDevice Model : " + Device::deviceModel() +
                  "\n\nDevice OS :" + Device::operatingSystem() + "\n\n-------------------------\n\n\n");
    // The address is escaped too: a '?', '&' or '#' in the setting must not add headers to the mail.
    std::string to = EscapeURL(MailTo);
    // Puts back the '@' that separates mailbox and host. An escaped percent sign is "%25", so a
    // literal "%40" in the setting becomes "%2540" and is not matched.
    for (size_t at = to.find("%40"); at != std::string::npos; at = to.find("%40", at + 1))
        to.replace(at, 3, "@");
    Device::OpenURL("mailto:" + to + "?subject=" + subject + "&body=" + body);
}

std::string OptionPopup::EscapeURL(const std::string& url) {
    std::string escaped = FormEncode(url);
    // Every '+' left at this point stands for a space, since a real plus is already "%2B". The
    // search resumes three characters on, just past the inserted "%20".
    for (size_t at = escaped.find('+'); at != std::string::npos; at = escaped.find('+', at + 3))
        escaped.replace(at, 1, "%20");
    return escaped;
}
