#pragma once
#include "game/gdpr/TermsBase.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Button;
}  // namespace platform
namespace HALCY::Common {
class HCLocalizationText;
}

namespace TillowPackage::GDPR {

// What the terms viewers share: a title, a close button, and showing and closing through the
// back-key stack. `AutoClose` hides the viewer on close (or destroys it with `AutoDestroy`).
class TermsViewer : public TermsBase {
public:
    TermsViewer() = default;
    TermsViewer(const TermsViewer& o)
        : TermsBase(o),
          titleText(o.titleText),
          closeButton(o.closeButton),
          AutoClose(o.AutoClose),
          AutoDestroy(o.AutoDestroy) {}

    platform::Ref<HALCY::Common::HCLocalizationText> titleText;
    platform::Ref<platform::Button> closeButton;
    bool AutoClose = false;
    bool AutoDestroy = false;
    platform::Event<> onCloseAction;

    void ShowUI();
    void OnClose();

    void Awake() override;

protected:
    // A copy of `proto` under `parent` once `setUp` has filled its viewer; nullptr, and the copy
    // gone, when the copy has no such viewer or `setUp` fails.
    template <class Viewer, class SetUp>
    static Viewer* Place(platform::SceneObject* proto, platform::SceneObject* parent, bool autoClose,
                         bool autoDestroy, SetUp&& setUp) {
        if (!proto || !parent) return nullptr;
        platform::SceneObject* copy = platform::Instantiate(*proto, parent);
        auto* viewer = copy->GetComponent<Viewer>();
        if (!viewer || !setUp(*viewer)) {
            platform::Destroy(copy);
            return nullptr;
        }
        viewer->AutoClose = autoClose;
        viewer->AutoDestroy = autoDestroy;
        return viewer;
    }
};

}  // namespace TillowPackage::GDPR
