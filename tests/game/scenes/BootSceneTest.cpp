// The game's start: the boot scene, the logo, the first-start consent and the play scene.
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/HCUIManager.h"
#include "game/panels/BasePopup.h"
#include "game/panels/CommonPopup.h"
#include "game/panels/SplashPopup.h"
#include "game/play/E_UI.h"
#include "game/play/MainGameUIManager.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/MainGameScene.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "tests/game/gdpr/ConsentFixture.h"

using consent_testing::GDPRFlowUI;
using consent_testing::GDPRTerms;
using consent_testing::InputBirthDate;
using platform::PlayerPrefs;
using platform::SceneLoader;

namespace {

// Runs the game from its boot scene with the harness, the store and the popup helpers of
// ConsentFixture. A test calls Boot itself, after putting into the store whatever the run should
// find there.
class BootScene : public consent_testing::ConsentFixture {
protected:
    // Starts the game in its boot scene, as the executable does.
    void Boot() {
        // Both scenes are registered before the first load, because start-up later moves on to the
        // play scene by itself.
        RegisterBootScene();
        RegisterMainGameScene();
        SceneLoader::LoadImmediate(kBootSceneName);
        h->Step();
    }
    // Ends this run and starts the game again over the same store.
    void Restart() {
        // The old harness is destroyed first. Assigning the new one alone would build it while the
        // old one still lives, and before the store is reopened. The same path is opened again, so
        // the second run finds the answers saved by the first.
        h.reset();
        PlayerPrefs::Open(store.path().string());
        h = std::make_unique<testing_support::Harness>(750, 1334);
        Boot();
    }
    static bool InLobby() {
        // Tests poll this from before the play scene is there, so a missing manager or lobby
        // counts as "not yet" instead of being dereferenced. A lobby that exists but is inactive
        // does not count either.
        auto* ui = MainGameUIManager::CheckInstance() ? MainGameUIManager::Instance() : nullptr;
        auto* lobby = ui ? ui->GetUI<BasePopup>(E_UI::Lobby) : nullptr;
        return lobby && lobby->gameObject()->activeSelf();
    }
    static bool InPlayScene() {
        platform::Scene* s = platform::Engine::Get().activeScene();
        return s && s->name() == "MainGame";
    }
    // Null while no such popup is open; the tests rely on that to see it come and go.
    static CommonPopup* Message() { return Open<CommonPopup>(); }
};

TEST_F(BootScene, AFreshStartAsksTheDateAndAgreementThenARestartGoesStraightToTheLobby) {
    Boot();
    ASSERT_NE(Open<SplashPopup>(), nullptr) << "the logo shows first";
    // Stops just short of the two seconds to show that the date popup does not come early; the
    // wait after it shows that it does come.
    h->StepSeconds(1.9);
    EXPECT_EQ(Open<InputBirthDate>(), nullptr) << "the logo stays two seconds";
    ASSERT_TRUE(StepUntil([] { return Open<InputBirthDate>() != nullptr; }, 1));

    EnterBirthDate(2000, 5, 17);  // 26 on the fixed day
    auto* terms = Open<GDPRTerms>();
    ASSERT_NE(terms, nullptr);
    Tap(terms->agreeButton.get());
    ASSERT_TRUE(StepUntil([] { return InPlayScene() && InLobby(); }, 3));
    EXPECT_EQ(Open<SplashPopup>(), nullptr) << "the play scene closes what start-up left open";
    EXPECT_EQ(Open<GDPRTerms>(), nullptr);
    // The default of -1 differs from both stored answers, so a key that was never written fails
    // the check, even where 0 is expected.
    EXPECT_EQ(PlayerPrefs::GetInt(GDPRFlowUI::Is_Check_COPPA_GDPR_Key, -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(GDPRFlowUI::Is_COPPA_GDPR_CountryKey, -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(GDPRFlowUI::Is_COPPA_GDPR_Key, -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(GDPRFlowUI::Is_Under_18_Key, -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(GDPRFlowUI::TermsAgreeKey, -1), 1);

    Restart();
    ASSERT_NE(Open<SplashPopup>(), nullptr);
    // Gathered on every poll, since a popup that opened and closed again before the lobby appeared
    // would escape a single check at the end.
    bool asked = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            asked |= Open<InputBirthDate>() || Open<GDPRTerms>();
            return InPlayScene() && InLobby();
        },
        3));
    EXPECT_FALSE(asked) << "a player who agreed is never asked again";
}

TEST_F(BootScene, ToolsStartPastConsentAsAnAdultWhoAgreed) {
    // Has to come before Boot, so that the consent is already stored when the start-up flow looks
    // for it.
    RecordAdultConsent();
    Boot();
    ASSERT_TRUE(StepUntil([] { return InPlayScene() && InLobby(); }, 3));
    EXPECT_EQ(Open<InputBirthDate>(), nullptr);
    EXPECT_TRUE(GDPRFlowUI::DidTermsAgree());
    EXPECT_FALSE(GDPRFlowUI::Is_Under_18());
}

TEST_F(BootScene, AnUnderAgeDateShowsTheMessageWithItsConfirmButtonOnly) {
    Boot();
    ASSERT_TRUE(StepUntil([] { return Open<InputBirthDate>() != nullptr; }, 3));
    // On the fixed day that makes a birth date of 17 May 2000 give 26, this one gives 6 or 7, well
    // below 13.
    EnterBirthDate(2020, 1, 1);
    CommonPopup* message = Message();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->_message->text(), "Sorry! You must be 13 or older to play this game.");
    EXPECT_FALSE(message->goBtnClose->activeSelf());
    EXPECT_FALSE(message->goBtnCancel->activeSelf());
    EXPECT_TRUE(message->goBtnConfirm->activeSelf());
    Tap(message->goBtnConfirm.get());
    // The popup is looked for again only after one more frame has run.
    h->Step();
    EXPECT_EQ(Message(), nullptr);
    EXPECT_FALSE(InPlayScene());
    // Confirming leads neither into the game nor out of it, unlike the button of the start failure
    // message in the next test.
    EXPECT_FALSE(h->engine().quitRequested()) << "after the message nothing further happens";
}

TEST_F(BootScene, AFlowThatCannotRunShowsAMessageWhoseButtonQuits) {
    // The template is replaced after Boot but while the logo still shows, so the flow meets the
    // empty one when it comes to ask for the date.
    Boot();
    // The birth-date popup's template is gone: the flow fails before showing anything.
    platform::Resources::RegisterTemplate("GDPR/InputBirthDate",
                                          [] { return std::unique_ptr<platform::SceneObject>(); });
    ASSERT_TRUE(StepUntil([] { return Message() != nullptr; }, 3));
    CommonPopup* message = Message();
    EXPECT_EQ(message->_message->text(), "The game could not start. Please reinstall it.");
    // The same popup type serves both messages, so the button's label is checked as well as the
    // text.
    EXPECT_EQ(message->goBtnConfirm->Find("Label")->GetComponent<platform::Text>()->text(), "Quit");
    EXPECT_FALSE(message->goBtnCancel->activeSelf());
    Tap(message->goBtnConfirm.get());
    // Quitting is only a request recorded by the engine, so the test goes on running and can read
    // it straight after the tap.
    EXPECT_TRUE(h->engine().quitRequested());
    EXPECT_FALSE(InPlayScene());
}

}  // namespace
