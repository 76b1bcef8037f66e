#pragma once
#include "game/gdpr/TermsBase.h"
#include "game/gdpr/TermsType.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Canvas;
class SceneObject;
}  // namespace platform
namespace HALCY::Common {
class HCLocalizationText;
}
namespace Brimwell {
class BWWebView;
}

namespace TillowPackage::GDPR {

// A terms page (by its configured address) in a web page element with a title and a close
// button; the back key closes it while it shows.
class TermsWebView : public TermsBase {
    JB_COMPONENT(TermsWebView)
public:
    TermsWebView() = default;
    TermsWebView(const TermsWebView& o)
        : TermsBase(o),
          titleText(o.titleText),
          closeButton(o.closeButton),
          termsWebView(o.termsWebView),
          AutoClose(o.AutoClose),
          AutoDestroy(o.AutoDestroy) {}

    platform::Ref<HALCY::Common::HCLocalizationText> titleText;
    platform::Ref<platform::Button> closeButton;
    platform::Ref<Brimwell::BWWebView> termsWebView;
    bool AutoClose = false;
    bool AutoDestroy = false;
    platform::Event<> onCloseAction;

    // A viewer of the settings' web template under parent showing the page of `type`; nullptr
    // without settings or template, or when the copy cannot show it. The agree argument has no
    // effect.
    static TermsWebView* Create(platform::SceneObject* parent, TermsType type, platform::Canvas* uiCanvas,
                                bool activeArgeeBtn, bool autoClose, bool autoDestroy);
    bool SetUI(TermsType type, platform::Canvas* uiCanvas, bool activeAgreeBtn);
    void ShowUI();
    void OnClose();

    void Awake() override;
};

}  // namespace TillowPackage::GDPR
