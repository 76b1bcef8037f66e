#pragma once
#include "game/gdpr/TermsType.h"
#include "game/panels/TermsViewer.h"
#include "platform/core/Ref.h"

namespace platform {
class Canvas;
class SceneObject;
}  // namespace platform
namespace Brimwell {
class BWWebView;
}

namespace TillowPackage::GDPR {

// A terms page (by its configured address) in a web page element with a title and a close
// button; the back key closes it while it shows.
class TermsWebView : public TermsViewer {
    JB_COMPONENT(TermsWebView)
public:
    platform::Ref<Brimwell::BWWebView> termsWebView;

    // A viewer of the settings' web template under parent showing the page of `type`; nullptr
    // without settings or template, or when the copy cannot show it. The agree argument has no
    // effect.
    static TermsWebView* Create(platform::SceneObject* parent, TermsType type, platform::Canvas* uiCanvas,
                                bool activeArgeeBtn, bool autoClose, bool autoDestroy);
    bool SetUI(TermsType type, platform::Canvas* uiCanvas, bool activeAgreeBtn);
};

}  // namespace TillowPackage::GDPR
