#pragma once
#include <cstdint>
#include <string>

#include "framework/ui/HCUIPopup.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform
namespace Brimwell::Localization {
class LocalizationText;
}

// The message popup of the framework's popup stack, for start-up messages (before the play
// scene and its own message panel exist): a title, a message and up to three buttons. Confirm
// and cancel run their callbacks, then close; close only closes.
class CommonPopup : public HALCY::Common::HCUIPopup {
    JB_COMPONENT(CommonPopup)
public:
    using CommonPopupDelegate = platform::Action;
    // Its template in the resource registry (layer "CommonPopup").
    static constexpr const char* kTemplate = "UI/Prefab/CommonPopup";

    platform::Event<> _onClick;
    platform::Event<> _onCancel;
    platform::Ref<platform::SceneObject> goTitle;
    platform::Ref<platform::Text> _title;
    platform::Ref<platform::Text> _message;
    platform::Ref<platform::SceneObject> goBtnClose;
    platform::Ref<platform::SceneObject> goBtnCancel;
    platform::Ref<platform::SceneObject> goBtnConfirm;
    platform::Ref<Brimwell::Localization::LocalizationText> _confirmLabel;

    // Opens the template through the popup manager; nullptr when it did not open (no manager,
    // no template, no layer).
    static CommonPopup* ShowCommonPopup(const std::string& message, CommonPopupDelegate onClick = {},
                                        CommonPopupDelegate onCancel = {});
    static CommonPopup* ShowCommonPopup(const std::string& title, const std::string& message,
                                        CommonPopupDelegate onClick, CommonPopupDelegate onCancel);

    // The title row shows exactly when the title is not empty; both callbacks are replaced.
    void SetData(const std::string& title, const std::string& message, CommonPopupDelegate onClick,
                 CommonPopupDelegate onCancel);
    void SetBtnActive(bool showBtnClose, bool showBtnCancel, bool showBtnConfirm);
    // Another text of the string table on the confirm button (it reads "OK" otherwise).
    void SetConfirmText(int32_t stringNumber);

    void OnClick();
    void OnCancel();
    void OnClose();

    void Awake() override;
};
