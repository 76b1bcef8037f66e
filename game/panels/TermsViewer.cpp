/*
 * Connects both ways of closing, the button and the back key, to the same OnClose.
 */
#include "game/panels/TermsViewer.h"

#include "framework/HCInputManager.h"
#include "platform/ui/Button.h"

using HALCY::Common::HCInputManager;

namespace TillowPackage::GDPR {

void TermsViewer::Awake() {
    TermsBase::Awake();
    if (closeButton) closeButton->onClick += platform::MakeAction(this, &TermsViewer::OnClose);
}

void TermsViewer::ShowUI() {
    gameObject()->SetActive(true);
    if (HCInputManager* input = HCInputManager::Instance())
        input->RegistKeyBackClickedEvent(platform::MakeAction(this, &TermsViewer::OnClose));
}

void TermsViewer::OnClose() {
    // Handlers run first, while the viewer has not yet been hidden or destroyed here.
    onCloseAction();
    // The back-key entry is removed before the object may be destroyed, using an action made from
    // the same object and method as in ShowUI.
    if (HCInputManager::IsCreateSingleton())
        HCInputManager::Instance()->UnRegistKeyBackClickedEvent(
            platform::MakeAction(this, &TermsViewer::OnClose));
    if (!AutoClose) return;
    if (AutoDestroy)
        platform::Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

}  // namespace TillowPackage::GDPR
