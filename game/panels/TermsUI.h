#pragma once
#include "game/gdpr/TermsBase.h"
#include "game/gdpr/TermsType.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class SceneObject;
class ScrollRect;
}  // namespace platform
namespace HALCY::Common {
class HCLocalizationText;
}

namespace TillowPackage::GDPR {

// A terms text (terms of use, privacy policy, open-source licences) in a scroll view with a
// title and a close button; the back key closes it while it shows. Opened from the options.
class TermsUI : public TermsBase {
    JB_COMPONENT(TermsUI)
public:
    TermsUI() = default;
    TermsUI(const TermsUI& o)
        : TermsBase(o),
          titleText(o.titleText),
          contentScroll(o.contentScroll),
          contentText(o.contentText),
          closeButton(o.closeButton),
          AutoClose(o.AutoClose),
          AutoDestroy(o.AutoDestroy) {}

    platform::Ref<HALCY::Common::HCLocalizationText> titleText;
    platform::Ref<platform::ScrollRect> contentScroll;
    platform::Ref<platform::SceneObject> contentText;
    platform::Ref<platform::Button> closeButton;
    bool AutoClose = false;
    bool AutoDestroy = false;
    platform::Event<> onCloseAction;

    // A viewer of the settings' template under parent, filled with the text of `type`; nullptr
    // without settings or template, or when the copy cannot show the text. The agree argument
    // has no effect.
    static TermsUI* Create(platform::SceneObject* parent, TermsType type, bool activeArgeeBtn, bool autoClose,
                           bool autoDestroy);
    bool SetUI(TermsType type, bool activeAgreeBtn);
    void ShowUI();
    void OnClose();

    void Awake() override;
};

}  // namespace TillowPackage::GDPR
