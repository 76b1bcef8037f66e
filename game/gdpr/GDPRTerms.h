#pragma once
#include "game/gdpr/TermsBase.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class ScrollRect;
class SceneObject;
class Text;
}  // namespace platform

namespace TillowPackage::GDPR {

// The text consent popup: the terms of use and the privacy policy in two scroll views. An adult
// agrees or declines; a minor (or an open age question) only has a start button.
class GDPRTerms : public TermsBase {
    JB_COMPONENT(GDPRTerms)
public:
    GDPRTerms() = default;
    GDPRTerms(const GDPRTerms& o)
        : TermsBase(o),
          termsTitle(o.termsTitle),
          termsOfUseScroll(o.termsOfUseScroll),
          termsOfUseText(o.termsOfUseText),
          privacyPolicyTitle(o.privacyPolicyTitle),
          privacyPolicyScroll(o.privacyPolicyScroll),
          privacyPolicyText(o.privacyPolicyText),
          privacyPolicyDesc(o.privacyPolicyDesc),
          agreeButton(o.agreeButton),
          cancleButton(o.cancleButton),
          startButton(o.startButton) {}

    platform::Ref<platform::Text> termsTitle;
    platform::Ref<platform::ScrollRect> termsOfUseScroll;
    platform::Ref<platform::SceneObject> termsOfUseText;
    platform::Ref<platform::Text> privacyPolicyTitle;
    platform::Ref<platform::ScrollRect> privacyPolicyScroll;
    platform::Ref<platform::SceneObject> privacyPolicyText;
    platform::Ref<platform::Text> privacyPolicyDesc;
    platform::Ref<platform::Button> agreeButton, cancleButton, startButton;
    platform::Ref<platform::Button> currentAgreeButton, currentCancleButton;
    platform::Event<> onAgree;
    platform::Event<> onCancle;

    void OnClickAgree() { onAgree(); }
    void OnClickCancle() { onCancle(); }
    void SetContent();

    void Awake() override;
    void Start() override;
};

}  // namespace TillowPackage::GDPR
