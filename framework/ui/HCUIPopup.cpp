/*
 * Ties a popup's life cycle to the shared managers: its back-key callback is registered only while
 * it is enabled, retagging files it anew in the popup manager's indexes, and destruction takes it
 * off the stack before its listeners are told.
 */
#include "framework/ui/HCUIPopup.h"

#include "framework/HCInputManager.h"
#include "framework/ui/HCUIHooks.h"
#include "framework/ui/HCUIManager.h"

namespace HALCY::Common {

void HCUIPopup::SetPopupTag(const std::string& group, const std::string& popup) {
    if (!HCUIManager::IsCreateSingleton()) return;
    HCUIManager* manager = HCUIManager::Instance();
    // Leaves the indexes while the old tags are still set, then rejoins under the new ones.
    // Without a manager the tags stay unchanged too.
    manager->RemoveTagPopupList(this);
    groupTag = group;
    popupTag = popup;
    manager->AddTagPopupList(this);
}

void HCUIPopup::OnKeybackClicked() { HCUIHooks::PlayFX("fx_back", 5, false); }

void HCUIPopup::OnEnable() {
    if (HCInputManager* input = HCInputManager::Instance())
        input->RegistKeyBackClickedEvent(platform::MakeAction(this, &HCUIPopup::OnKeybackClicked));
}

void HCUIPopup::OnDisable() {
    if (!HCInputManager::IsCreateSingleton()) return;
    // Must name the same object and method as OnEnable to match that registration.
    if (HCInputManager* input = HCInputManager::Instance())
        input->UnRegistKeyBackClickedEvent(platform::MakeAction(this, &HCUIPopup::OnKeybackClicked));
}

void HCUIPopup::OnDestroy() {
    if (HCUIManager::IsCreateSingleton()) HCUIManager::Instance()->RemovePopupHistory(this);
    HCUIHooks::ReleaseInstance(gameObject());
    destroyEvent(AssetPath);
    destroyEvent.Clear();
}

const char* ToString(HCRecycleUI::eRecycleUIType type) {
    switch (type) {
        case HCRecycleUI::eRecycleUIType::None: return "None";
        case HCRecycleUI::eRecycleUIType::SpeechBox: return "SpeechBox";
    }
    // Reached only by a value outside the enum, such as 2 cast to it.
    return "None";
}

}  // namespace HALCY::Common
