#include "game/panels/TermsWebView.h"

#include "brimwell/WebView/BWWebView.h"
#include "framework/HCInputManager.h"
#include "framework/localization/HCLocalizationTextBase.h"
#include "game/gdpr/GDPRFlowUI.h"
#include "game/gdpr/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

using HALCY::Common::HCInputManager;

namespace TillowPackage::GDPR {

void TermsWebView::Awake() {
    TermsBase::Awake();
    if (closeButton) closeButton->onClick += platform::MakeAction(this, &TermsWebView::OnClose);
}

TermsWebView* TermsWebView::Create(platform::SceneObject* parent, TermsType type, platform::Canvas* uiCanvas,
                                   bool activeArgeeBtn, bool autoClose, bool autoDestroy) {
    const Settings* settings = Settings::instance();
    platform::SceneObject* proto = settings ? settings->TermsWeb() : nullptr;
    if (!proto || !parent) return nullptr;
    platform::SceneObject* copy = platform::Instantiate(*proto, parent);
    auto* viewer = copy->GetComponent<TermsWebView>();
    if (!viewer || !viewer->SetUI(type, uiCanvas, activeArgeeBtn)) {
        platform::Destroy(copy);
        return nullptr;
    }
    viewer->AutoClose = autoClose;
    viewer->AutoDestroy = autoDestroy;
    return viewer;
}

bool TermsWebView::SetUI(TermsType type, platform::Canvas* uiCanvas, bool /*activeAgreeBtn*/) {
    const Settings* settings = Settings::instance();
    if (!titleText || !termsWebView || !settings) return false;
    titleText->StringNumber = GetTitleStringNumber(type);
    titleText->RefreshText();
    termsWebView->SetUICanvas(uiCanvas);
    switch (type) {
        case TermsType::OpensourceLicense: termsWebView->SetURL(settings->OpenSourceLicenseWeb()); break;
        case TermsType::PrivacyPolicy:
            termsWebView->SetURL(GDPRFlowUI::Is_COPPA_GDPR_Country() ? settings->PrivacyPolicyGDPRWeb()
                                                                     : settings->PrivacyPolicyWeb());
            break;
        default: termsWebView->SetURL(settings->TermsOfUseWeb()); break;
    }
    return true;
}

void TermsWebView::ShowUI() {
    gameObject()->SetActive(true);
    if (HCInputManager* input = HCInputManager::Instance())
        input->RegistKeyBackClickedEvent(platform::MakeAction(this, &TermsWebView::OnClose));
}

void TermsWebView::OnClose() {
    onCloseAction();
    if (HCInputManager::IsCreateSingleton())
        HCInputManager::Instance()->UnRegistKeyBackClickedEvent(
            platform::MakeAction(this, &TermsWebView::OnClose));
    if (!AutoClose) return;
    if (AutoDestroy)
        platform::Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

}  // namespace TillowPackage::GDPR
