#pragma once
#include "game/gdpr/TermsBase.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace TillowPackage::GDPR {

// What the two consent popups (text and web) share: the titles and description by region, and
// the answer buttons. An adult agrees or declines; a minor (or an open age question) only has a
// start button.
class GDPRTermsBase : public TermsBase {
public:
    GDPRTermsBase() = default;
    GDPRTermsBase(const GDPRTermsBase& o)
        : TermsBase(o),
          termsTitle(o.termsTitle),
          privacyPolicyTitle(o.privacyPolicyTitle),
          privacyPolicyDesc(o.privacyPolicyDesc),
          agreeButton(o.agreeButton),
          cancleButton(o.cancleButton),
          startButton(o.startButton) {}

    platform::Ref<platform::Text> termsTitle;
    platform::Ref<platform::Text> privacyPolicyTitle;
    platform::Ref<platform::Text> privacyPolicyDesc;
    platform::Ref<platform::Button> agreeButton, cancleButton, startButton;
    platform::Ref<platform::Button> currentAgreeButton, currentCancleButton;
    platform::Event<> onAgree;
    platform::Event<> onCancle;

    void OnClickAgree() { onAgree(); }
    void OnClickCancle() { onCancle(); }

protected:
    // Shows the buttons for this player and makes them answer; true for a minor.
    bool SetUpButtons();
    // The titles and description, by region.
    void SetConsentTexts();
};

}  // namespace TillowPackage::GDPR
