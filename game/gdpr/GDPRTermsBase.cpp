/*
 * Adapts a consent popup to the stored answers of the flow. SetUpButtons goes by age and
 * SetConsentTexts by country, so an adult in a regulated country sees the regulated texts with
 * agree and cancel buttons.
 */
#include "game/gdpr/GDPRTermsBase.h"

#include "framework/localization/HCLocalizationManager.h"
#include "game/gdpr/GDPRFlowUI.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace TillowPackage::GDPR {

// Call it once per popup: the handlers are added with +=, so a second call would make one click
// answer twice.
bool GDPRTermsBase::SetUpButtons() {
    // A 16-year-old who passed the gate has Is_COPPA_GDPR 0 but Is_Under_18 1, and so gets the
    // start button.
    bool minor = GDPRFlowUI::Is_COPPA_GDPR() || GDPRFlowUI::Is_Under_18();
    currentAgreeButton = minor ? startButton : agreeButton;
    currentCancleButton = minor ? Ref<Button>() : cancleButton;
    if (startButton) startButton->gameObject()->SetActive(minor);
    if (agreeButton) agreeButton->gameObject()->SetActive(!minor);
    if (cancleButton) cancleButton->gameObject()->SetActive(!minor);
    if (currentAgreeButton) currentAgreeButton->onClick += MakeAction(this, &GDPRTermsBase::OnClickAgree);
    if (currentCancleButton) currentCancleButton->onClick += MakeAction(this, &GDPRTermsBase::OnClickCancle);
    return minor;
}

void GDPRTermsBase::SetConsentTexts() {
    bool regulated = GDPRFlowUI::Is_COPPA_GDPR_Country();
    auto set = [](const Ref<Text>& text, int id) {
        if (text) text->SetText(HALCY::Common::HCLocalizationManager::Instance()->GetString(id));
    };
    set(termsTitle, regulated ? 20123 : 20102);
    set(privacyPolicyTitle, regulated ? 20124 : 20103);
    set(privacyPolicyDesc, regulated ? 20125 : 20122);
}

}  // namespace TillowPackage::GDPR
