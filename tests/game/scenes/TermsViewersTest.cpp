// The terms viewers the options open, over the play scene.
#include <gtest/gtest.h>

#include <string>

#include "framework/localization/HCLocalizationTextBase.h"
#include "framework/ui/HCUIManager.h"
#include "game/gdpr/TermsType.h"
#include "game/panels/OptionPopup.h"
#include "game/panels/TermsUI.h"
#include "game/play/E_UI.h"
#include "game/play/MainGameUIManager.h"
#include "platform/core/FindObjects.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRenderer.h"
#include "tests/game/gdpr/ConsentFixture.h"
#include "tests/support/game/GameScene.h"

using consent_testing::FindLink;
using TillowPackage::GDPR::TermsUI;

namespace {

// Finds a viewer that is still alive. A closed one can still turn up in the search while it is
// being destroyed, so those are passed over. With two viewers open it returns whichever the search
// lists first, so tests use it when at most one should be left.
TermsUI* OpenViewer() {
    for (TermsUI* t : platform::FindObjectsOfType<TermsUI>())
        if (!t->gameObject()->isDestroying()) return t;
    return nullptr;
}

// A popup that GetUI does not find counts as not shown, so callers need no null check.
bool OptionsShown() {
    auto* ui = MainGameUIManager::Instance();
    auto* options = ui->GetUI<OptionPopup>(E_UI::OptionPopup);
    return options && options->gameObject()->activeSelf();
}

// Opens a viewer from the options and taps the link `id` at the end of its text; the viewer, or
// nullptr when it did not open or the link is not there.
TermsUI* TapLinkAtTheEnd(testing_support::GameScene& g, void (OptionPopup::*show)(), const std::string& id) {
    MainGameUIManager::Instance()->ShowOptionPopup();
    g.h().Step(3);
    (MainGameUIManager::Instance()->GetUI<OptionPopup>(E_UI::OptionPopup)->*show)();
    g.h().Step(2);
    TermsUI* viewer = OpenViewer();
    if (!viewer) return nullptr;
    // Position 0 is the bottom of the scroll range. The link stands at the end of the text, so it
    // has to be scrolled into view before its screen point can be tapped.
    viewer->contentScroll->SetNormalizedPosition({0, 0});
    g.h().Step(2);
    std::optional<platform::Vec2> at = FindLink(viewer->contentScroll->gameObject(), id);
    if (!at) {
        // ADD_FAILURE records the reason but does not stop the test. The nullptr that follows
        // makes the caller's ASSERT_NE end it.
        ADD_FAILURE() << "no link " << id << " at the end of the text";
        return nullptr;
    }
    g.h().Tap(*at);
    // This is the viewer found before the tap, so a caller can tell it from a second one that the
    // link opens.
    return viewer;
}

TEST(TermsViewers, EachOptionOpensItsTextAndEscapeClosesTheViewerOnly) {
    testing_support::GameScene g;
    struct Case {
        const char* button;
        const char* title;
        const char* firstWords;
    };
    // The three rounds share one scene, so each must end with the viewer and the options closed,
    // or the next would start over leftovers.
    for (const Case& c : {Case{"BtnTerms", "Terms of Use", "Jellybox Terms of Use"},
                          Case{"BtnPrivacy", "Privacy Policy", "Jellybox Privacy Policy"},
                          Case{"BtnLicense", "Open-Source Licenses", "Open-Source Licenses"}}) {
        SCOPED_TRACE(c.button);
        MainGameUIManager::Instance()->ShowOptionPopup();
        g.h().Step(3);
        auto* options = MainGameUIManager::Instance()->GetUI<OptionPopup>(E_UI::OptionPopup);
        g.TapOn(options->gameObject()->Find(std::string("Board/") + c.button));
        g.h().Step(2);
        TermsUI* viewer = OpenViewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(options->m_termsScript.get(), viewer);
        EXPECT_EQ(viewer->titleText->gameObject()->GetComponent<platform::Text>()->text(), c.title);
        auto texts = viewer->contentScroll->content->gameObject()->GetComponentsInChildren<platform::Text>();
        ASSERT_FALSE(texts.empty());
        // Only the first text is matched, since the content is split over several text elements.
        // The message prints what was found instead.
        EXPECT_NE(texts.front()->text().find(c.firstWords), std::string::npos) << texts.front()->text();
        // Each element draws whole: none is over what one text may take.
        for (platform::Text* t : texts) EXPECT_LE(t->text().size(), platform::TextRenderer::kMaxTextBytes);
        // The viewer hangs under the framework's popup canvas, not under the options panel that
        // opened it.
        EXPECT_EQ(viewer->gameObject()->parent(),
                  HALCY::Common::HCUIManager::Instance()->GetCanvas("CommonPopup")->gameObject());

        g.h().PressBack();
        g.h().Step(2);
        EXPECT_EQ(OpenViewer(), nullptr);
        // Viewer and options both react to the back key. If the press were not used up by the
        // viewer, both would close at once.
        EXPECT_TRUE(OptionsShown()) << "the same press must not close the options";
        EXPECT_FALSE(MainGameUIManager::Instance()->isExitPopupShow) << "nor ask to leave";
        g.h().PressBack();
        // Thirty frames, half a second, give the options time to close before they are checked.
        g.h().Step(30);
        EXPECT_FALSE(OptionsShown()) << "the next press is the options' own";
    }
}

TEST(TermsViewers, TappingALinkInATextOpensItsAddressThroughTheDevice) {
    testing_support::GameScene g;
    ASSERT_NE(TapLinkAtTheEnd(g, &OptionPopup::ShowPrivacy, "mailto://support@jellybox.example"), nullptr);
    // The link id has two slashes after the scheme and the opened address has none, so it is
    // rewritten before it reaches the device.
    EXPECT_EQ(platform::Device::lastOpenedURL(), "mailto:support@jellybox.example");
}

TEST(TermsViewers, ThePrivacyLinkInTheTermsOpensThePrivacyViewerOverThemAndBackClosesItFirst) {
    testing_support::GameScene g;
    // This id does not lead to the device: it opens another viewer inside the game.
    TermsUI* terms = TapLinkAtTheEnd(g, &OptionPopup::ShowTerms, "gosomewhere://PrivacyPolicy");
    ASSERT_NE(terms, nullptr);
    g.h().Step(2);
    auto viewers = platform::FindObjectsOfType<TermsUI>();
    ASSERT_EQ(viewers.size(), 2u);
    // The search promises no order here, so the new viewer is picked as the one that is not the
    // terms viewer.
    TermsUI* privacy = viewers[0] == terms ? viewers[1] : viewers[0];
    EXPECT_EQ(privacy->titleText->gameObject()->GetComponent<platform::Text>()->text(), "Privacy Policy");
    EXPECT_EQ(privacy->gameObject()->parent(), terms->gameObject()->parent()) << "over the same layer";
    // Under one parent a later sibling is drawn over an earlier one, so the higher index puts the
    // privacy text on top.
    EXPECT_GT(privacy->gameObject()->GetSiblingIndex(), terms->gameObject()->GetSiblingIndex())
        << "drawn above";

    g.h().PressBack();
    g.h().Step(2);
    // Comparing with the terms pointer shows which of the two closed, not just that one did.
    EXPECT_EQ(OpenViewer(), terms) << "the back key closes the privacy viewer only";
    g.h().PressBack();
    g.h().Step(2);
    EXPECT_EQ(OpenViewer(), nullptr);
    EXPECT_TRUE(OptionsShown());
}

}  // namespace
