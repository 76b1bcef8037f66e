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
#include "tests/support/game/GameScene.h"

using TillowPackage::GDPR::TermsUI;

namespace {

TermsUI* OpenViewer() {
    for (TermsUI* t : platform::FindObjectsOfType<TermsUI>())
        if (!t->gameObject()->isDestroying()) return t;
    return nullptr;
}

bool OptionsShown() {
    auto* ui = MainGameUIManager::Instance();
    auto* options = ui->GetUI<OptionPopup>(E_UI::OptionPopup);
    return options && options->gameObject()->activeSelf();
}

// The first screen point over the link `id` among the viewer's visible texts.
std::optional<platform::Vec2> FindLink(TermsUI* viewer, const std::string& id) {
    const platform::Rect view =
        viewer->contentScroll->gameObject()->GetComponent<platform::RectTransform>()->screenRect();
    for (platform::Text* text :
         viewer->contentScroll->gameObject()->GetComponentsInChildren<platform::Text>())
        for (float y = view.y + 4; y < view.y + view.height; y += 6)
            for (float x = view.x + 4; x < view.x + view.width; x += 6)
                if (text->FindLinkAt({x, y}) == id) return platform::Vec2{x, y};
    return std::nullopt;
}

TEST(TermsViewers, EachOptionOpensItsTextAndEscapeClosesTheViewerOnly) {
    testing_support::GameScene g;
    struct Case {
        const char* button;
        const char* title;
        const char* firstWords;
    };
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
        EXPECT_NE(texts.front()->text().find(c.firstWords), std::string::npos) << texts.front()->text();
        // Each element draws whole: none is over what one text may take.
        for (platform::Text* t : texts) EXPECT_LE(t->text().size(), platform::TextRenderer::kMaxTextBytes);
        EXPECT_EQ(viewer->gameObject()->parent(),
                  HALCY::Common::HCUIManager::Instance()->GetCanvas("CommonPopup")->gameObject());

        g.h().PressBack();
        g.h().Step(2);
        EXPECT_EQ(OpenViewer(), nullptr);
        EXPECT_TRUE(OptionsShown()) << "the same press must not close the options";
        EXPECT_FALSE(MainGameUIManager::Instance()->isExitPopupShow) << "nor ask to leave";
        g.h().PressBack();
        g.h().Step(30);
        EXPECT_FALSE(OptionsShown()) << "the next press is the options' own";
    }
}

TEST(TermsViewers, TappingALinkInATextOpensItsAddressThroughTheDevice) {
    testing_support::GameScene g;
    MainGameUIManager::Instance()->ShowOptionPopup();
    g.h().Step(3);
    MainGameUIManager::Instance()->GetUI<OptionPopup>(E_UI::OptionPopup)->ShowPrivacy();
    g.h().Step(2);
    TermsUI* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->contentScroll->SetNormalizedPosition({0, 0});  // the contact address ends the text
    g.h().Step(2);
    std::optional<platform::Vec2> at = FindLink(viewer, "mailto://support@jellybox.example");
    ASSERT_TRUE(at) << "no contact link in view";
    g.h().Tap(*at);
    EXPECT_EQ(platform::Device::lastOpenedURL(), "mailto:support@jellybox.example");
}

}  // namespace
