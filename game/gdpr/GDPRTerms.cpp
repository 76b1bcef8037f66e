#include "game/gdpr/GDPRTerms.h"

#include "framework/localization/HCLocalizationManager.h"
#include "game/gdpr/GDPRFlowUI.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using HALCY::Common::HCLocalizationManager;
using namespace platform;

namespace TillowPackage::GDPR {
namespace {

void SetTitle(const Ref<Text>& text, int id) {
    if (text) text->SetText(HCLocalizationManager::Instance()->GetString(id));
}

void Fill(const Ref<ScrollRect>& scroll, const Ref<SceneObject>& textPrefab, TermsType type) {
    if (!scroll || !scroll->content) return;
    TermsBase::ClearContent(scroll->content.get());
    bool useLink = true;
    if (auto path = TermsBase::GetFilePath(type, useLink))
        TermsBase::AddTextToContent(*path, scroll->content.get(), textPrefab.get(), useLink);
    scroll->SetNormalizedPosition({0, 1});
}

}  // namespace

void GDPRTerms::Awake() {
    if (termsOfUseText) termsOfUseText->SetActive(false);
    if (privacyPolicyText) privacyPolicyText->SetActive(false);
}

void GDPRTerms::Start() {
    bool minor = GDPRFlowUI::Is_COPPA_GDPR() || GDPRFlowUI::Is_Under_18();
    currentAgreeButton = minor ? startButton : agreeButton;
    currentCancleButton = minor ? Ref<Button>() : cancleButton;
    if (startButton) startButton->gameObject()->SetActive(minor);
    if (agreeButton) agreeButton->gameObject()->SetActive(!minor);
    if (cancleButton) cancleButton->gameObject()->SetActive(!minor);
    if (currentAgreeButton) currentAgreeButton->onClick += MakeAction(this, &GDPRTerms::OnClickAgree);
    if (currentCancleButton) currentCancleButton->onClick += MakeAction(this, &GDPRTerms::OnClickCancle);
    SetContent();
}

void GDPRTerms::SetContent() {
    bool regulated = GDPRFlowUI::Is_COPPA_GDPR_Country();
    SetTitle(termsTitle, regulated ? 20123 : 20102);
    SetTitle(privacyPolicyTitle, regulated ? 20124 : 20103);
    SetTitle(privacyPolicyDesc, regulated ? 20125 : 20122);
    Fill(termsOfUseScroll, termsOfUseText, TermsType::TermsOfUse);
    Fill(privacyPolicyScroll, privacyPolicyText, TermsType::PrivacyPolicy);
}

}  // namespace TillowPackage::GDPR
