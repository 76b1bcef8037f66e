/*
 * Builds and fills a scrolling terms viewer. ShowNormalTermUI finds the canvas, Create copies the
 * template there through Place, and SetUI fills the copy before ShowUI makes it visible.
 */
#include "game/panels/TermsUI.h"

#include "framework/localization/HCLocalizationTextBase.h"
#include "framework/ui/HCUIManager.h"
#include "game/gdpr/GDPRFlowUI.h"
#include "game/gdpr/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace TillowPackage::GDPR {

TermsUI* GDPRFlowUI::ShowNormalTermUI(TermsType termsType, bool bAgreeBtn) {
    if (!HALCY::Common::HCUIManager::IsCreateSingleton()) return nullptr;
    platform::Canvas* canvas = HALCY::Common::HCUIManager::Instance()->GetCanvas("CommonPopup");
    if (!canvas) return nullptr;
    // The viewer closes and destroys itself, so the returned pointer must not be used after it has
    // closed.
    TermsUI* viewer = TermsUI::Create(canvas->gameObject(), termsType, bAgreeBtn, true, true);
    if (viewer) viewer->ShowUI();
    return viewer;
}

void TermsUI::Awake() {
    // The base call comes first and connects the close button.
    TermsViewer::Awake();
    if (contentText) contentText->SetActive(false);
}

TermsUI* TermsUI::Create(platform::SceneObject* parent, TermsType type, bool activeArgeeBtn, bool autoClose,
                         bool autoDestroy) {
    const Settings* settings = Settings::instance();
    return Place<TermsUI>(settings ? settings->Terms() : nullptr, parent, autoClose, autoDestroy,
                          [&](TermsUI& viewer) { return viewer.SetUI(type, activeArgeeBtn); });
}

bool TermsUI::SetUI(TermsType type, bool /*activeAgreeBtn*/) {
    if (!titleText || !contentScroll) return false;
    titleText->StringNumber = GetTitleStringNumber(type);
    titleText->RefreshText();
    platform::RectTransform* content = contentScroll->content.get();
    // Old content goes before the new text is added, so a second SetUI does not stack two texts.
    ClearContent(content);
    bool useLink = true;
    // Without a file path the viewer still opens, with its title and no text.
    if (std::optional<std::string> path = GetFilePath(type, useLink))
        AddTextToContent(*path, content, contentText.get(), useLink);
    contentScroll->SetNormalizedPosition({0, 1});
    return true;
}

}  // namespace TillowPackage::GDPR
