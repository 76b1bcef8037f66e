/*
 * Shows a terms page in a web view, with its address taken from the settings. Create copies the
 * web template through Place, whose callback runs SetUI on the copy.
 */
#include "game/panels/TermsWebView.h"

#include "brimwell/WebView/BWWebView.h"
#include "framework/localization/HCLocalizationTextBase.h"
#include "game/gdpr/GDPRFlowUI.h"
#include "game/gdpr/Settings.h"
#include "platform/core/SceneObject.h"

namespace TillowPackage::GDPR {

TermsWebView* TermsWebView::Create(platform::SceneObject* parent, TermsType type, platform::Canvas* uiCanvas,
                                   bool activeArgeeBtn, bool autoClose, bool autoDestroy) {
    const Settings* settings = Settings::instance();
    return Place<TermsWebView>(
        settings ? settings->TermsWeb() : nullptr, parent, autoClose, autoDestroy,
        [&](TermsWebView& viewer) { return viewer.SetUI(type, uiCanvas, activeArgeeBtn); });
}

bool TermsWebView::SetUI(TermsType type, platform::Canvas* uiCanvas, bool /*activeAgreeBtn*/) {
    const Settings* settings = Settings::instance();
    // Nothing has been changed yet when this fails, and the false result makes Place destroy the
    // copy.
    if (!titleText || !termsWebView || !settings) return false;
    titleText->StringNumber = GetTitleStringNumber(type);
    titleText->RefreshText();
    // The canvas is handed to the web view before the address is set.
    termsWebView->SetUICanvas(uiCanvas);
    switch (type) {
        case TermsType::OpensourceLicense: termsWebView->SetURL(settings->OpenSourceLicenseWeb()); break;
        case TermsType::PrivacyPolicy:
            // The privacy policy has two addresses, and the country check picks one on each call.
            termsWebView->SetURL(GDPRFlowUI::Is_COPPA_GDPR_Country() ? settings->PrivacyPolicyGDPRWeb()
                                                                     : settings->PrivacyPolicyWeb());
            break;
        // Types without a case of their own get the terms of use.
        default: termsWebView->SetURL(settings->TermsOfUseWeb()); break;
    }
    return true;
}

}  // namespace TillowPackage::GDPR
