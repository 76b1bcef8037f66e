// The start-up popups on the framework's popup stack: the message popup and the splash logo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/localization/HCLocalizationManager.h"
#include "framework/ui/HCUIManager.h"
#include "game/panels/CommonPopup.h"
#include "game/panels/SplashPopup.h"
#include "game/scenes/internal/PanelBuilders.h"
#include "game/scenes/internal/PopupStack.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

using HALCY::Common::HCUIManager;

namespace {

// One test's world: a harness with the popup stack on it. h is declared first, so it is running
// before the constructor body loads the string tables, sets the language and builds the stack. The
// language must be set before a popup opens for the popup to show it.
struct Stack {
    testing_support::Harness h;
    HCUIManager* ui = nullptr;
    explicit Stack(const std::string& language = "en") {
        LoadStringTables();
        HALCY::Common::HCLocalizationManager::Instance()->SetLanguage(language);
        ui = SetUpPopupStack();
    }
    // Taps a point on the screen, not the button's handler, so the button must really be shown and
    // within reach at the centre of its rectangle.
    void TapOn(const platform::Ref<platform::SceneObject>& o) {
        h.Tap(o->GetComponent<platform::RectTransform>()->screenRect().center());
    }
    // Counts the objects under the popup canvas. 0 means that the popup has left the canvas, not
    // merely that its callback ran.
    int open() { return ui->GetCanvasChildCount("CommonPopup"); }
};

TEST(CommonPopup, EachButtonRunsItsCallbackAndClosesThePopup) {
    Stack s;
    struct Case {
        const char* button;
        std::vector<std::string> heard;
    };
    // The close button expects an empty list: it runs neither callback, yet the popup must go away
    // like the others.
    for (const Case& c : {Case{"confirm", {"click"}}, Case{"cancel", {"cancel"}}, Case{"close", {}}}) {
        SCOPED_TRACE(c.button);
        std::vector<std::string> heard;
        CommonPopup* popup = CommonPopup::ShowCommonPopup(
            "Title", "Message", [&] { heard.push_back("click"); }, [&] { heard.push_back("cancel"); });
        ASSERT_NE(popup, nullptr);
        s.h.Step();
        EXPECT_EQ(s.open(), 1);
        const std::string b = c.button;
        s.TapOn(b == "confirm"  ? popup->goBtnConfirm
                : b == "cancel" ? popup->goBtnCancel
                                : popup->goBtnClose);
        s.h.Step();
        // The whole list is compared, so a callback that runs twice, or the wrong one running,
        // fails as well.
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(s.open(), 0);
    }
}

TEST(CommonPopup, TheTitleRowShowsOnlyWithATitleAndButtonsCanBeHidden) {
    Stack s;
    // With a single argument the text becomes the message and the title row is switched off.
    CommonPopup* popup = CommonPopup::ShowCommonPopup("No title here");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->goTitle->activeSelf());
    EXPECT_EQ(popup->_message->text(), "No title here");
    popup->SetBtnActive(false, false, true);
    // The text is given by its id in the string tables, which is why Stack loads them. In English
    // this one reads "Quit".
    popup->SetConfirmText(20203);
    s.h.Step();
    EXPECT_FALSE(popup->goBtnClose->activeSelf());
    EXPECT_FALSE(popup->goBtnCancel->activeSelf());
    EXPECT_EQ(popup->goBtnConfirm->Find("Label")->GetComponent<platform::Text>()->text(), "Quit");
    // A confirm without callbacks only closes.
    s.TapOn(popup->goBtnConfirm);
    s.h.Step();
    EXPECT_EQ(s.open(), 0);
    popup = CommonPopup::ShowCommonPopup("Titled", "Body", {}, {});
    EXPECT_TRUE(popup->goTitle->activeSelf());
    EXPECT_EQ(popup->_title->text(), "Titled");
}

TEST(CommonPopup, NothingOpensWithoutThePopupStack) {
    // A bare harness without SetUpPopupStack. Callers get nullptr here and have to allow for it.
    testing_support::Harness h;
    EXPECT_EQ(CommonPopup::ShowCommonPopup("Message"), nullptr);
}

TEST(SplashPopup, TheLogoFollowsTheFrameworkLanguageAndConnectComesTwoSecondsLater) {
    // Korean is in the list to show that a language other than Japanese falls to the English logo.
    for (const char* language : {"jp", "kr", "en"}) {
        SCOPED_TRACE(language);
        Stack s(language);
        auto* popup = dynamic_cast<SplashPopup*>(s.ui->ShowPopupLegacy(SplashPopup::kTemplate));
        ASSERT_NE(popup, nullptr);
        int connects = 0;
        popup->ClickConnect += [&] { ++connects; };
        s.h.Step();
        const bool japanese = std::string(language) == "jp";
        EXPECT_EQ(popup->mImgLogo->sprite, japanese ? popup->mSpriteLogoJp : popup->mSpriteLogoEn);
        EXPECT_FALSE(popup->_connectButton->activeSelf());
        // The two waits bracket the two seconds: nothing by about 1.9 s, one connect by about 2.1
        // s. The 3 s after that show that the call does not repeat.
        s.h.StepSeconds(1.9);
        EXPECT_EQ(connects, 0);
        s.h.StepSeconds(0.2);
        EXPECT_EQ(connects, 1);
        s.h.StepSeconds(3);
        EXPECT_EQ(connects, 1);
    }
}

}  // namespace
