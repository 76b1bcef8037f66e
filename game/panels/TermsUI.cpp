#include "game/panels/TermsUI.h"

#include "framework/HCInputManager.h"
#include "framework/localization/HCLocalizationTextBase.h"
#include "framework/ui/HCUIManager.h"
#include "game/gdpr/GDPRFlowUI.h"
#include "game/gdpr/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using HALCY::Common::HCInputManager;

namespace TillowPackage::GDPR {

TermsUI* GDPRFlowUI::ShowNormalTermUI(TermsType termsType, bool bAgreeBtn) {
    if (!HALCY::Common::HCUIManager::IsCreateSingleton()) return nullptr;
    platform::Canvas* canvas = HALCY::Common::HCUIManager::Instance()->GetCanvas("CommonPopup");
    if (!canvas) return nullptr;
    TermsUI* viewer = TermsUI::Create(canvas->gameObject(), termsType, bAgreeBtn, true, true);
    if (viewer) viewer->ShowUI();
    return viewer;
}

void TermsUI::Awake() {
    TermsBase::Awake();
    if (closeButton) closeButton->onClick += platform::MakeAction(this, &TermsUI::OnClose);
    if (contentText) contentText->SetActive(false);
}

TermsUI* TermsUI::Create(platform::SceneObject* parent, TermsType type, bool activeArgeeBtn, bool autoClose,
                         bool autoDestroy) {
    const Settings* settings = Settings::instance();
    platform::SceneObject* proto = settings ? settings->Terms() : nullptr;
    if (!proto || !parent) return nullptr;
    platform::SceneObject* copy = platform::Instantiate(*proto, parent);
    auto* viewer = copy->GetComponent<TermsUI>();
    if (!viewer || !viewer->SetUI(type, activeArgeeBtn)) {
        platform::Destroy(copy);
        return nullptr;
    }
    viewer->AutoClose = autoClose;
    viewer->AutoDestroy = autoDestroy;
    return viewer;
}

bool TermsUI::SetUI(TermsType type, bool /*activeAgreeBtn*/) {
    if (!titleText || !contentScroll) return false;
    titleText->StringNumber = GetTitleStringNumber(type);
    titleText->RefreshText();
    platform::RectTransform* content = contentScroll->content.get();
    ClearContent(content);
    bool useLink = true;
    if (std::optional<std::string> path = GetFilePath(type, useLink))
        AddTextToContent(*path, content, contentText.get(), useLink);
    contentScroll->SetNormalizedPosition({0, 1});
    return true;
}

void TermsUI::ShowUI() {
    gameObject()->SetActive(true);
    if (HCInputManager* input = HCInputManager::Instance())
        input->RegistKeyBackClickedEvent(platform::MakeAction(this, &TermsUI::OnClose));
}

void TermsUI::OnClose() {
    onCloseAction();
    if (HCInputManager::IsCreateSingleton())
        HCInputManager::Instance()->UnRegistKeyBackClickedEvent(
            platform::MakeAction(this, &TermsUI::OnClose));
    if (!AutoClose) return;
    if (AutoDestroy)
        platform::Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

}  // namespace TillowPackage::GDPR
