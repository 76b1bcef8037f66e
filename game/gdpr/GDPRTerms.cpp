/*
 * Fills the text consent popup. Awake hides the two text templates; Start then chooses the buttons
 * and loads both documents into their scroll views through Fill.
 */
#include "game/gdpr/GDPRTerms.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace platform;

namespace TillowPackage::GDPR {
namespace {

void Fill(const Ref<ScrollRect>& scroll, const Ref<SceneObject>& textPrefab, TermsType type) {
    if (!scroll || !scroll->content) return;
    // Cleared first, so calling SetContent again replaces the text instead of adding a second
    // copy.
    TermsBase::ClearContent(scroll->content.get());
    bool useLink = true;
    if (auto path = TermsBase::GetFilePath(type, useLink))
        TermsBase::AddTextToContent(*path, scroll->content.get(), textPrefab.get(), useLink);
    scroll->SetNormalizedPosition({0, 1});
}

}  // namespace

void GDPRTerms::Awake() {
    if (termsOfUseText) termsOfUseText->SetActive(false);
    if (privacyPolicyText) privacyPolicyText->SetActive(false);
}

void GDPRTerms::Start() {
    // Sets currentAgreeButton, which GDPRAutoAnswer takes as the sign that the popup has started.
    SetUpButtons();
    SetContent();
}

void GDPRTerms::SetContent() {
    SetConsentTexts();
    Fill(termsOfUseScroll, termsOfUseText, TermsType::TermsOfUse);
    Fill(privacyPolicyScroll, privacyPolicyText, TermsType::PrivacyPolicy);
}

}  // namespace TillowPackage::GDPR
