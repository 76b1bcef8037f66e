/*
 * Builds the shared developer menu out of the registered templates, opens and closes it, and fills
 * it with buttons and popups. SetUpMenu has to come first, because the other methods work through
 * the canvas, scroll view and prefabs it finds and quietly do nothing or return nullptr without
 * them. Opening activates the canvas, fits it to the screen and asks the buttons again whether
 * they may show. Popups are copied under the same canvas and listed until they close or the menu
 * hides.
 */
#include "framework/ui/HCEasterEgg.h"

#include <algorithm>

#include "framework/log/HCLogUtility.h"
#include "framework/ui/HCUIManager.h"
#include "platform/core/DeveloperMode.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace platform;

namespace HALCY::Common {

void HCEasterEggMenu::SetUpMenu(SceneObject& host) {
    // A canvas that is already set is kept, and then the scroll view is not looked up either, so
    // whoever sets one must set both.
    if (!easterEggCanvasObject)
        if (SceneObject* source = Resources::LoadTemplate(HCEasterEggTemplates::kCanvas)) {
            SceneObject* canvas = Instantiate(*source, &host);
            canvas->SetActive(false);
            easterEggCanvasObject = canvas;
            if (SceneObject* view = canvas->Find("ButtonScrollView"))
                easterEggScrollRect = view->GetComponent<ScrollRect>();
        }
    if (!easterEggButtonPrefab)
        if (SceneObject* b = Resources::LoadTemplate(HCEasterEggTemplates::kButton))
            easterEggButtonPrefab = b->GetComponent<HCEasterEggButton>();
    if (!easterEggPopupPrefab)
        if (SceneObject* p = Resources::LoadTemplate(HCEasterEggTemplates::kPopup))
            easterEggPopupPrefab = p->GetComponent<HCEasterEggPopup>();
}

void HCEasterEggMenu::HandleMatchWidthOrHeight() {
    HCLogUtility::Log("HCEasterEgg :: HandleMatchWidthOrHeight");
    SceneObject* canvas = easterEggCanvasObject.get();
    if (!canvas) return;
    if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && HCUIManager::IsCreateSingleton())
        scaler->matchWidthOrHeight = HCUIManager::Instance()->matchWidthOrHeight();
    // The layout is rebuilt after the scaler changes and before the size is read, or the old size
    // would be stored. A height of 1624 then moves the top edge of the scroll view down by 812.
    LayoutRebuilder::Rebuild(*canvas);
    if (auto* rt = canvas->GetComponent<RectTransform>()) {
        targetWidth = rt->size().x;
        targetHeight = rt->size().y;
    }
    // The buttons take the lower half.
    if (ScrollRect* scroll = easterEggScrollRect.get())
        if (auto* rt = scroll->owner().GetComponent<RectTransform>())
            rt->SetOffsetMax({0, -0.5f * targetHeight});
}

void HCEasterEggMenu::ShowEasterEggContentPopup() {
    if (_showEasterEggPopup || !DeveloperMode::enabled() || !easterEggCanvasObject) return;
    _showEasterEggPopup = true;
    // The canvas becomes active before it is measured and before the buttons refresh, so
    // conditions that changed while the menu was hidden take effect now.
    easterEggCanvasObject->SetActive(true);
    HandleMatchWidthOrHeight();
    for (auto& b : curEasterEggButtons)
        if (b) b->CheckShowButton();
}

void HCEasterEggMenu::HideEasterEggContentPopup() {
    if (!_showEasterEggPopup) return;
    _showEasterEggPopup = false;
    // The list is emptied before anything is destroyed. These popups go without ClosePopup, so
    // neither their onClose nor the caller's callback runs.
    auto popups = std::move(showEasterEggPopups);
    showEasterEggPopups.clear();
    for (auto& p : popups)
        if (p) Destroy(&p->owner());
    if (easterEggCanvasObject) easterEggCanvasObject->SetActive(false);
}

// Just drops the popup from the list; ClosePopup destroys the object itself. A popup that is not
// listed is ignored.
void HCEasterEggMenu::HideEasterEggPopup(HCEasterEggPopup& popup) {
    auto it = std::find_if(showEasterEggPopups.begin(), showEasterEggPopups.end(),
                           [&](const Ref<HCEasterEggPopup>& p) { return p.get() == &popup; });
    if (it != showEasterEggPopups.end()) showEasterEggPopups.erase(it);
}

HCEasterEggButton* HCEasterEggMenu::AddButton(const std::string& title, std::function<void()> onClick,
                                              std::function<bool()> canShowFunc) {
    HCEasterEggButton* prefab = easterEggButtonPrefab.get();
    ScrollRect* scroll = easterEggScrollRect.get();
    if (!prefab || !scroll || !scroll->content) return nullptr;
    SceneObject* copy = Instantiate(prefab->owner(), scroll->content->gameObject());
    copy->SetSiblingIndex(0);  // the newest on top
    auto* button = copy->GetComponent<HCEasterEggButton>();
    button->Init(title, std::move(onClick), std::move(canShowFunc));
    // This list keeps the order of adding while the screen shows the reverse: adding A, B, C lists
    // A, B, C but puts C on top.
    curEasterEggButtons.emplace_back(button);
    return button;
}

HCEasterEggPopup* HCEasterEggMenu::NewPopup() {
    HCEasterEggPopup* prefab = easterEggPopupPrefab.get();
    SceneObject* canvas = easterEggCanvasObject.get();
    if (!prefab || !canvas || !DeveloperMode::enabled()) return nullptr;
    SceneObject* copy = Instantiate(prefab->owner(), canvas);
    copy->SetActive(true);
    auto* popup = copy->GetComponent<HCEasterEggPopup>();
    showEasterEggPopups.emplace_back(popup);
    return popup;
}

HCEasterEggPopup* HCEasterEggMenu::ShowConfirmPopup(const std::string& title, const std::string& content,
                                                    bool useCopyContent, std::function<void()> onClose) {
    // Opens the menu first, since the popup is a child of its canvas. With the developer switch
    // off nothing opens and the result is nullptr.
    ShowEasterEggContentPopup();
    HCEasterEggPopup* popup = NewPopup();
    if (!popup) return nullptr;
    popup->InitForConfirm(title, content, useCopyContent, std::move(onClose));
    // This is the menu's own bookkeeping, run by ClosePopup; the caller's onClose was handed to
    // InitForConfirm and runs from the button handlers.
    popup->onClose = [this](HCEasterEggPopup& p) { HideEasterEggPopup(p); };
    return popup;
}

HCEasterEggPopup* HCEasterEggMenu::ShowFieldSendPopup(
    const std::string& title, const std::string& content, const std::vector<HCEasterEggFieldInfo>& fieldInfos,
    std::function<void(const std::map<std::string, std::string>&)> onSend) {
    // Does not open the menu, so the popup is visible only if the canvas is already active.
    HCEasterEggPopup* popup = NewPopup();
    if (!popup) return nullptr;
    popup->InitForSend(title, content, fieldInfos, std::move(onSend));
    popup->onClose = [this](HCEasterEggPopup& p) { HideEasterEggPopup(p); };
    return popup;
}

}  // namespace HALCY::Common
