/*
 * Opens a message popup through the UI manager, fills it and routes its three buttons. Awake wires
 * the buttons to methods here, while SetData swaps the callbacks those methods run, so a popup can
 * be filled again without new wiring. Confirm and cancel both end in OnClose, which hands the
 * popup back to the manager.
 */
#include "game/panels/CommonPopup.h"

#include "brimwell/Localization/LocalizationTextBase.h"
#include "framework/ui/HCUIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using HALCY::Common::HCUIManager;

namespace {

// A missing object, or one without a Button, is skipped, so a template may leave buttons out.
void Wire(const platform::Ref<platform::SceneObject>& button, const platform::Action& handler) {
    if (!button) return;
    if (auto* b = button->GetComponent<platform::Button>()) b->onClick += handler;
}

}  // namespace

CommonPopup* CommonPopup::ShowCommonPopup(const std::string& message, CommonPopupDelegate onClick,
                                          CommonPopupDelegate onCancel) {
    return ShowCommonPopup("", message, std::move(onClick), std::move(onCancel));
}

CommonPopup* CommonPopup::ShowCommonPopup(const std::string& title, const std::string& message,
                                          CommonPopupDelegate onClick, CommonPopupDelegate onCancel) {
    HCUIManager* ui = HCUIManager::Instance();
    if (!ui) return nullptr;
    // A null result or a popup of another class both come out as nullptr.
    auto* popup = dynamic_cast<CommonPopup*>(ui->ShowPopupLegacy(kTemplate));
    if (popup) popup->SetData(title, message, std::move(onClick), std::move(onCancel));
    return popup;
}

void CommonPopup::Awake() {
    HCUIPopup::Awake();
    // Wired on the copy: a template's handlers would point at the template.
    Wire(goBtnClose, platform::MakeAction(this, &CommonPopup::OnClose));
    Wire(goBtnCancel, platform::MakeAction(this, &CommonPopup::OnCancel));
    Wire(goBtnConfirm, platform::MakeAction(this, &CommonPopup::OnClick));
}

void CommonPopup::SetData(const std::string& title, const std::string& message, CommonPopupDelegate onClick,
                          CommonPopupDelegate onCancel) {
    if (goTitle) goTitle->SetActive(!title.empty());
    if (_title) _title->SetText(title);
    if (_message) _message->SetText(message);
    // Cleared first so that a refilled popup does not also run the previous caller's callbacks.
    // With an empty delegate the button just closes.
    _onClick.Clear();
    _onCancel.Clear();
    if (onClick) _onClick += onClick;
    if (onCancel) _onCancel += onCancel;
}

void CommonPopup::SetBtnActive(bool showBtnClose, bool showBtnCancel, bool showBtnConfirm) {
    if (goBtnClose) goBtnClose->SetActive(showBtnClose);
    if (goBtnCancel) goBtnCancel->SetActive(showBtnCancel);
    if (goBtnConfirm) goBtnConfirm->SetActive(showBtnConfirm);
}

void CommonPopup::SetConfirmText(int32_t stringNumber) {
    if (!_confirmLabel) return;
    _confirmLabel->StringNumber = stringNumber;
    _confirmLabel->RefreshText();
}

void CommonPopup::OnClick() {
    // The callback runs while this popup is still open, so anything it opens is there before this
    // one closes.
    _onClick();
    OnClose();
}

void CommonPopup::OnCancel() {
    _onCancel();
    OnClose();
}

void CommonPopup::OnClose() {
    if (HCUIManager* ui = HCUIManager::Instance()) ui->ClosePopup(this);
}
