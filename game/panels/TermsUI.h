#pragma once
#include "game/gdpr/TermsType.h"
#include "game/panels/TermsViewer.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
class ScrollRect;
}  // namespace platform

namespace TillowPackage::GDPR {

// A terms text (terms of use, privacy policy, open-source licences) in a scroll view with a
// title and a close button; the back key closes it while it shows. Opened from the options.
class TermsUI : public TermsViewer {
    JB_COMPONENT(TermsUI)
public:
    platform::Ref<platform::ScrollRect> contentScroll;
    platform::Ref<platform::SceneObject> contentText;

    // A viewer of the settings' template under parent, filled with the text of `type`; nullptr
    // without settings or template, or when the copy cannot show the text. The agree argument
    // has no effect.
    static TermsUI* Create(platform::SceneObject* parent, TermsType type, bool activeArgeeBtn, bool autoClose,
                           bool autoDestroy);
    bool SetUI(TermsType type, bool activeAgreeBtn);

    void Awake() override;
};

}  // namespace TillowPackage::GDPR
