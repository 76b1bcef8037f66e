/*
 * Runs the two-button dialog from filling it in to closing it. SetPopup sets the texts and the
 * three callbacks; a button then runs its own callback and leaves through the close animation if
 * one is attached, or else directly. Both ways meet in OnClose, which runs the close callback and
 * asks HCUIManager to close the popup. OnEnable ties the end of the animation to OnClose, so it
 * must run before a close starts.
 */
#include "framework/ui/HCCommonPopup2Btn.h"

#include "framework/ui/HCUIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace HALCY::Common {
namespace {

// An empty text hides the button and leaves its old label as it was; a later call with text
// switches the button back on.
void ShowLabel(platform::SceneObject* root, const char* button, platform::Text* label,
               const std::string& text) {
    platform::SceneObject* b = root->Find(button);
    if (text.empty()) {
        if (b) b->SetActive(false);
        return;
    }
    if (b) b->SetActive(true);
    if (label) label->SetText(text);
}

}  // namespace

void HCCommonPopup2Btn::Awake() {
    HCUIPopup::Awake();
    // Wired on the copy: a template's handlers would point at the template.
    if (auto* b = gameObject()->Find(kConfirmButton))
        if (auto* button = b->GetComponent<platform::Button>())
            button->onClick += platform::MakeAction(this, &HCCommonPopup2Btn::OnOK);
    if (auto* b = gameObject()->Find(kCancelButton))
        if (auto* button = b->GetComponent<platform::Button>())
            button->onClick += platform::MakeAction(this, &HCCommonPopup2Btn::OnCancel);
}

void HCCommonPopup2Btn::SetPopup(const std::string& title, const std::string& message,
                                 const std::string& okText, const std::string& cancelText, Click okClick,
                                 Click noClick, Click closeClick) {
    if (mainTitle) {
        mainTitle->gameObject()->SetActive(!title.empty());
        mainTitle->SetText(title);
    }
    if (subTitle) subTitle->SetText(message);
    ShowLabel(gameObject(), kConfirmButton, okButtonText.get(), okText);
    ShowLabel(gameObject(), kCancelButton, cancelButtonText.get(), cancelText);
    // Assigned, not added: a second SetPopup drops the callbacks of the first. Empty ones are
    // fine, as they are tested before each call.
    onOkCallback = std::move(okClick);
    onCancelCallback = std::move(noClick);
    onCloseCallback = std::move(closeClick);
}

void HCCommonPopup2Btn::Leave(const Click& callback) {
    if (callback) callback();
    if (mCloseEvent)
        mCloseEvent->StartCloseAni();
    else
        OnClose();
}

void HCCommonPopup2Btn::OnOK() { Leave(onOkCallback); }
void HCCommonPopup2Btn::OnCancel() { Leave(onCancelCallback); }

void HCCommonPopup2Btn::OnClose() {
    if (onCloseCallback) onCloseCallback();
    if (HCUIManager* ui = HCUIManager::Instance()) ui->ClosePopup(this);
}

void HCCommonPopup2Btn::StartCloseAnimation() {
    if (mCloseEvent) mCloseEvent->StartCloseAni();
}

void HCCommonPopup2Btn::OnKeybackClicked() {
    if (useKeyBackClicked_) StartCloseAnimation();
}

void HCCommonPopup2Btn::OnEnable() {
    HCUIPopup::OnEnable();
    if (!mCloseEvent) return;
    // Cleared first because each enable adds the handler again; after two enables one close would
    // otherwise run OnClose, and the close callback, twice.
    mCloseEvent->onCompleteAnimation.Clear();
    mCloseEvent->onCompleteAnimation += platform::MakeAction(this, &HCCommonPopup2Btn::OnClose);
}

}  // namespace HALCY::Common
