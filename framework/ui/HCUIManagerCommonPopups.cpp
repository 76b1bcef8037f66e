/*
 * Opens the common message dialogs: each public method picks a prefab path, has the popup stack
 * push it, and gets the result filled in by a private helper. Two-button dialogs go through
 * ShowTwoButton, which both pushes and fills, while three-button ones share FillThreeButton, which
 * only fills a popup its caller has pushed. Click handlers are moved, not copied, at each step
 * down to the dialog. Callers get no result back, even when no dialog was filled.
 */
#include "framework/ui/HCCommonPopup2Btn.h"
#include "framework/ui/HCCommonPopup3Btn.h"
#include "framework/ui/HCUIManager.h"

namespace HALCY::Common {
namespace {

constexpr const char* kMainhomePopup = "Assets/ArtAssets/UI/Prefab/Common/Common_Mainhome_Popup";
constexpr const char* kBottomPopup = "Assets/ArtAssets/UI/Prefab/Common/Common_Popup";
constexpr const char* kSystemPopup = "Assets/ArtAssets/UI/Prefab/Common/Common_Popup_System";
// Loaded through ShowPopupLegacy, while the three paths above go to ShowPopupAsync.
constexpr const char* kEnvelopPopup = "UI/Prefab/Common/Common_Popup_System_Envelop";

}  // namespace

void HCUIManager::ShowCommonMainhomeBottomPopup(const std::string& title, const std::string& message,
                                                const std::string& okText, const std::string& cancelText,
                                                Click okClick, Click noClick, Click closeClick,
                                                bool useKeyBackClicked) {
    ShowTwoButton(kMainhomePopup, title, message, okText, cancelText, std::move(okClick), std::move(noClick),
                  std::move(closeClick), useKeyBackClicked);
}

void HCUIManager::ShowCommonBottomPopup(const std::string& title, const std::string& message,
                                        const std::string& okText, const std::string& cancelText,
                                        Click okClick, Click noClick, Click closeClick,
                                        bool useKeyBackClicked) {
    ShowTwoButton(kBottomPopup, title, message, okText, cancelText, std::move(okClick), std::move(noClick),
                  std::move(closeClick), useKeyBackClicked);
}

void HCUIManager::ShowTwoButton(const std::string& address, const std::string& title,
                                const std::string& message, const std::string& okText,
                                const std::string& cancelText, Click okClick, Click noClick, Click closeClick,
                                bool useKeyBackClicked) {
    // Capturing by reference works only because ShowPopupAsync completes before it returns. The
    // callback reads this method's parameters and moves the handlers out of them, so a deferred
    // call would use dead objects, and a second call would pass on handlers already moved from.
    ShowPopupAsync(address, [&](HCUIPopup* popup) {
        // Null both for a null popup and for one of another class. In either case the texts and
        // handlers are dropped, and a popup of another class that was already pushed is not closed
        // here.
        auto* dialog = dynamic_cast<HCCommonPopup2Btn*>(popup);
        if (!dialog) return;
        dialog->SetUseKeyBackClicked(useKeyBackClicked);
        dialog->SetPopup(title, message, okText, cancelText, std::move(okClick), std::move(noClick),
                         std::move(closeClick));
    });
}

void HCUIManager::ShowCommonPopup(HCUIPopup::ePopupType popupType, HCUIPopup::eButtonType buttonType,
                                  const std::string& title, const std::string& message, Click okClickAction,
                                  Click cancelClickAtion, Click noClickAction,
                                  const std::string& strOkBtnText, const std::string& strNoBtnText,
                                  bool useKeyBackClicked) {
    // The reference captures depend on the same synchronous callback as in ShowTwoButton.
    ShowPopupAsync(kSystemPopup, [&](HCUIPopup* popup) {
        FillThreeButton(popup, popupType, buttonType, title, message, std::move(okClickAction),
                        std::move(cancelClickAtion), std::move(noClickAction), strOkBtnText, strNoBtnText,
                        useKeyBackClicked);
    });
}

void HCUIManager::ShowCommonPopupEnvelop(HCUIPopup::ePopupType popupType, HCUIPopup::eButtonType buttonType,
                                         const std::string& title, const std::string& message,
                                         Click okClickAction, Click cancelClickAtion, Click noClickAction,
                                         const std::string& strOkBtnText, const std::string& strNoBtnText,
                                         bool useKeyBackClicked) {
    // The popup comes back as a return value, so no callback is needed. A nullptr from a failed
    // push is passed straight on and ends at the cast in FillThreeButton.
    FillThreeButton(ShowPopupLegacy(kEnvelopPopup), popupType, buttonType, title, message,
                    std::move(okClickAction), std::move(cancelClickAtion), std::move(noClickAction),
                    strOkBtnText, strNoBtnText, useKeyBackClicked);
}

void HCUIManager::FillThreeButton(HCUIPopup* popup, HCUIPopup::ePopupType popupType,
                                  HCUIPopup::eButtonType buttonType, const std::string& title,
                                  const std::string& message, Click okClick, Click cancelClick, Click noClick,
                                  const std::string& strOkBtnText, const std::string& strNoBtnText,
                                  bool useKeyBackClicked) {
    auto* dialog = dynamic_cast<HCCommonPopup3Btn*>(popup);
    if (!dialog) return;
    dialog->SetUseKeyBackClicked(useKeyBackClicked);
    // Handlers go in the order ok, cancel, no, but only ok and no have a text parameter.
    dialog->SetPopup(popupType, buttonType, title, message, std::move(okClick), std::move(cancelClick),
                     std::move(noClick), strOkBtnText, strNoBtnText);
}

}  // namespace HALCY::Common
