#pragma once
#include <string>

#include "framework/ui/HCCommonPopupAniEvent.h"
#include "framework/ui/HCUIPopup.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace HALCY::Common {

// The two-button dialog: a title, a message, a confirm and a cancel button (an empty label hides
// its button). Every way out runs the close callback: the buttons run theirs first, then close
// (through the close animation when there is one); the back key only starts the animation.
// The template names its buttons "N_Popup/N_BTN/BTN_Confirm" and "N_Popup/N_BTN/BTN_Cancel".
class HCCommonPopup2Btn : public HCUIPopup {
    JB_COMPONENT(HCCommonPopup2Btn)
public:
    static constexpr const char* kConfirmButton = "N_Popup/N_BTN/BTN_Confirm";
    static constexpr const char* kCancelButton = "N_Popup/N_BTN/BTN_Cancel";

    platform::Ref<platform::Text> mainTitle;
    platform::Ref<platform::Text> subTitle;
    platform::Ref<platform::Text> okButtonText;
    platform::Ref<platform::Text> cancelButtonText;
    Click onOkCallback;
    Click onCancelCallback;
    Click onCloseCallback;
    platform::Ref<HCCommonPopupAniEvent> mCloseEvent;

    bool useKeyBackClicked() const { return useKeyBackClicked_; }
    void SetUseKeyBackClicked(bool use) { useKeyBackClicked_ = use; }

    void SetPopup(const std::string& title, const std::string& message, const std::string& okText,
                  const std::string& cancelText, Click okClick, Click noClick, Click closeClick);
    using HCUIPopup::SetPopup;

    void OnOK();
    void OnCancel();
    void OnClose();
    void StartCloseAnimation();
    void OnKeybackClicked() override;

    void Awake() override;
    void OnEnable() override;

private:
    void Leave(const Click& callback);
    bool useKeyBackClicked_ = true;
};

}  // namespace HALCY::Common
