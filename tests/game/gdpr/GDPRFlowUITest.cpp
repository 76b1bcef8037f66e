/*
 * Checks the consent flow from the age question through the terms to the keys it stores, partly by
 * taps on the popups and partly by handing a birth date straight to the flow. Ages are counted
 * against the fixture's fixed day, 24 December 2026 unless a test class sets its own. The outcome
 * counters and the store outlive a single flow, so a test that needs a clean round resets them by
 * hand. Popups often appear, and destroyed objects go, only with a step, which is why steps stand
 * between an action and its check.
 */
#include "game/gdpr/GDPRFlowUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gdpr/GDPRAutoAnswer.h"
#include "game/gdpr/GDPRTermsWeb.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "tests/game/gdpr/ConsentFixture.h"
#include "tests/game/gdpr/GDPRDemo.h"
#include "tests/support/TempAssets.h"

using namespace consent_testing;
using platform::PlayerPrefs;

namespace {

using ConsentFlow = ConsentFixture;

// Gives -1 for a key that was never stored, so that a missing key can be told from a stored 0.
int Key(const char* key) { return PlayerPrefs::GetInt(key, -1); }

// Walks the whole path by touch, then starts a second flow on the same store to show that the
// stored answers are enough.
TEST_F(ConsentFlow, FirstStartPicksTheBirthDateOnTheWheelsAgreesAndLaterStartsGoStraightThrough) {
    GDPRFlowUI* flow = StartFlow();
    auto* popup = Open<InputBirthDate>();
    ASSERT_NE(popup, nullptr) << "the age question comes first";
    EXPECT_FALSE(popup->confirmButton->interactable) << "nothing to confirm before a date is picked";
    EXPECT_EQ(flow->ageGate, 13);
    EXPECT_EQ(Key(GDPRFlowUI::Is_COPPA_GDPR_Key), 1) << "the age question is open";

    PickDate(1996, 5, 17);
    EXPECT_EQ(popup->dateText->text(), "05/17/1996");
    EXPECT_TRUE(popup->dateText->enabled());
    EXPECT_FALSE(popup->defaultDateObj->activeSelf());
    Tap(popup->confirmButton.get());
    h->Step();

    auto* terms = Open<GDPRTerms>();
    ASSERT_NE(terms, nullptr);
    EXPECT_TRUE(Shown(terms->agreeButton));
    EXPECT_TRUE(Shown(terms->cancleButton));
    EXPECT_FALSE(Shown(terms->startButton));
    EXPECT_EQ(terms->termsTitle->text(), "Terms of Use (English)")
        << "the device counts as a regulated region";
    EXPECT_EQ(completed, 0);
    Tap(terms->agreeButton.get());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed + ageGateFailed + networkErrors, 0);
    // The five keys as an adult who agreed in a regulated region.
    EXPECT_EQ(Key(GDPRFlowUI::Is_Check_COPPA_GDPR_Key), 1);
    EXPECT_EQ(Key(GDPRFlowUI::Is_COPPA_GDPR_CountryKey), 1);
    // This key was 1 while the age question was open; settling the question brings it to 0.
    EXPECT_EQ(Key(GDPRFlowUI::Is_COPPA_GDPR_Key), 0);
    EXPECT_EQ(Key(GDPRFlowUI::Is_Under_18_Key), 0);
    EXPECT_EQ(Key(GDPRFlowUI::TermsAgreeKey), 1);

    platform::Destroy(flow->gameObject());  // the scene moves on: the consent popups close
    h->Step();
    EXPECT_EQ(Open<InputBirthDate>(), nullptr);
    EXPECT_EQ(Open<GDPRTerms>(), nullptr);

    // The next start: the result on the frame after the start, and nothing shown.
    auto* again = h->scene().CreateObject("Again")->AddComponent<GDPRFlowUI>();
    // Built by hand and not with StartFlow, whose two steps would hide the frame on which the
    // result arrives.
    again->StartFlow();
    int done = 0;
    again->onCompleteFlow += [&] { ++done; };  // attached after the start, still heard
    EXPECT_EQ(done, 0);
    h->Step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Open<InputBirthDate>(), nullptr);
}

// The fixture's counter is left running through the test, so each further refusal raises it by one
// and a passed date leaves it at 3.
TEST_F(ConsentFlow, AnUnderAgeAnswerStandsUntilThePlayersDataIsCleared) {
    StartFlow();
    EnterBirthDate(2013, 12, 25);  // 13 years ago tomorrow: 12
    EXPECT_EQ(ageGateFailed, 1);
    ASSERT_NE(Open<InputBirthDate>(), nullptr) << "the birth-date popup stays open";

    // By itself this date gives an age of 36 and would pass; the refusal stored with the first
    // answer decides.
    EnterBirthDate(1990, 1, 1);  // an older date right away
    EXPECT_EQ(ageGateFailed, 2);
    EXPECT_EQ(Open<GDPRTerms>(), nullptr);
    EXPECT_EQ(Key(GDPRFlowUI::Is_Check_COPPA_GDPR_Key), -1) << "the age question is not settled";
    EXPECT_EQ(Key(GDPRFlowUI::TermsAgreeKey), -1);

    // A later start asks again and keeps the answer.
    platform::Destroy(platform::FindObjectOfType<GDPRFlowUI>()->gameObject());
    // Lets the old flow and its popup go before the next start, because EnterBirthDate works on
    // the first open birth-date popup it finds.
    h->Step();
    StartFlow();
    EnterBirthDate(1990, 1, 1);
    EXPECT_EQ(ageGateFailed, 3);

    PlayerPrefs::DeleteAll();  // the player's data cleared
    // No new flow is started here. The date passes because the refusal is looked up in the store
    // at each answer and not remembered by the running flow.
    EnterBirthDate(1990, 1, 1);
    EXPECT_EQ(ageGateFailed, 3);
    EXPECT_NE(Open<GDPRTerms>(), nullptr);
}

// The gate and the minor's buttons, on a leap day.
class ConsentOnLeapDay : public ConsentFixture {
protected:
    ConsentOnLeapDay() : ConsentFixture({2028, 2, 29, 9, 0, 0, 0}) {}
};

// Dates go straight to the flow without the wheels. Two limits are tested from both sides: 13 to
// get past the gate, and 18 to get the agree and decline buttons in place of the start button.
TEST_F(ConsentOnLeapDay, TheGatePassesAt13AndOnlyAdultsMayDecline) {
    struct Case {
        DateTime born;
        bool passes;
        bool adultButtons;
        // Read only for a date that passes. A refused date is expected to store 1, whatever stands
        // here.
        int under18;
    };
    const std::vector<Case> cases = {
        {{2015, 2, 28}, true, false, 1},   // 13 today (no 29 February in 2015)
        {{2015, 3, 1}, false, false, -1},  // 13 tomorrow
        {{2010, 3, 1}, true, false, 1},    // 17
        {{2010, 2, 28}, true, true, 0},    // 18
        {{2012, 2, 29}, true, false, 1},   // 16 on a leap day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.born.year) + "-" + std::to_string(c.born.month) + "-" +
                     std::to_string(c.born.day));
        // Clears the refusal left by the second case, which would otherwise turn down the cases
        // after it.
        PlayerPrefs::DeleteAll();
        ageGateFailed = 0;
        GDPRFlowUI* flow = StartFlow();
        flow->OnConfirmDateInput(c.born);
        h->Step();
        EXPECT_EQ(ageGateFailed, c.passes ? 0 : 1);
        // The under-18 mark is written even when the gate refuses the date, so the 12-year-old of
        // the second case leaves a 1 too.
        EXPECT_EQ(Key(GDPRFlowUI::Is_Under_18_Key), c.passes ? c.under18 : 1);
        auto* terms = Open<GDPRTerms>();
        ASSERT_EQ(terms != nullptr, c.passes);
        if (terms) {
            EXPECT_EQ(Shown(terms->agreeButton), c.adultButtons);
            EXPECT_EQ(Shown(terms->cancleButton), c.adultButtons);
            EXPECT_EQ(Shown(terms->startButton), !c.adultButtons);
        }
        // Flow and popups are removed before the next case, so that Open cannot find the terms of
        // the case before.
        platform::DestroyImmediate(flow->gameObject());
        HALCY::Common::HCUIManager::Instance()->CloseAll();
        h->Step();
    }
}

TEST_F(ConsentFlow, AClockThatGivesNoAgeIsRefusedAndRemembersNothing) {
    GDPRFlowUI* flow = StartFlow();
    // The first date lies eight days after the fixed today and the second is today itself, an age
    // of 0. Neither counts as an answer.
    for (DateTime born : {DateTime{2027, 1, 1}, DateTime{2026, 12, 24}}) {
        flow->OnConfirmDateInput(born);
        h->Step();
    }
    EXPECT_EQ(ageGateFailed + completed + failed, 0);
    // An age refusal would be stored under this key and would block the good date below.
    EXPECT_EQ(Key(GDPRFlowUI::Age_Gate_Failed_Key), -1);
    EXPECT_EQ(Open<GDPRTerms>(), nullptr);
    flow->OnConfirmDateInput({2000, 1, 1});
    EXPECT_NE(Open<GDPRTerms>(), nullptr);
}

TEST_F(ConsentFlow, AMinorStartsAndDecliningQuits) {
    GDPRFlowUI* flow = StartFlow();
    // Gives an age of 15, which is past the gate but under 18, so the terms carry the start
    // button.
    flow->OnConfirmDateInput({2011, 6, 1});
    h->Step();
    auto* minor = Open<GDPRTerms>();
    ASSERT_NE(minor, nullptr);
    Tap(minor->startButton.get());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Key(GDPRFlowUI::TermsAgreeKey), 1);
    EXPECT_EQ(Key(GDPRFlowUI::Is_Under_18_Key), 1);

    // The same flow is used again for the adult, so the minor's agreement and under-18 mark must
    // be out of the store first.
    PlayerPrefs::DeleteAll();
    HALCY::Common::HCUIManager::Instance()->CloseAll();
    h->Step();
    flow->OnConfirmDateInput({1980, 6, 1});
    h->Step();
    auto* adult = Open<GDPRTerms>();
    ASSERT_NE(adult, nullptr);
    Tap(adult->cancleButton.get());
    // Declining only raises the engine's quit request, so the test goes on and can look at the
    // store.
    EXPECT_TRUE(platform::Engine::Get().quitRequested());
    EXPECT_EQ(Key(GDPRFlowUI::TermsAgreeKey), -1);
    EXPECT_EQ(Key(GDPRFlowUI::Is_Check_COPPA_GDPR_Key), 1) << "what was stored before stays";
}

// The lines are compared as a whole list, so a further message, such as one that printed an
// identifier, would fail the test.
TEST_F(ConsentFlow, StartLogsTheStatusAndOnlyWhetherAnIdentifierExists) {
    std::vector<std::string> lines;
    int id = platform::Debug::AddMessageListener(
        [&](const std::string& m, const std::string&, platform::LogType) { lines.push_back(m); });
    auto* flow = h->scene().CreateObject("Flow")->AddComponent<GDPRFlowUI>();
    flow->OnAuthorizationRequestDone(GDPRFlowUI::AuthorizationStatus::RESTRICTED);
    // 7 is not a named status: it adds no status line, and only the identifier line appears a
    // second time.
    flow->OnAuthorizationRequestDone(static_cast<GDPRFlowUI::AuthorizationStatus>(7));
    // The listener holds a reference to the local `lines`, so it has to go before the test
    // returns.
    platform::Debug::RemoveMessageListener(id);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"AuthorizationStatus: RESTRICTED", "IDFA: null", "IDFA: null"}));
}

// Settings that are missing or name no template: the flow reports failure.
TEST_F(ConsentFlow, MissingSettingsOrTemplatesFailTheFlow) {
    struct Case {
        const char* name;
        std::string settings;  // empty: no settings asset
    };
    // Settings that load are kept for the run, so that case comes last.
    const std::vector<Case> cases = {
        {"no settings", ""},
        {"settings not an object", "[1, 2]"},
        {"the birth-date template is not registered",
         R"({"inputBirthDate": "GDPR/Nowhere", "gdprTerms": "GDPR/GDPRTerms"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round has its own asset folder, so no settings are found unless the case writes
        // them.
        testing_support::TempAssets assets;
        if (!c.settings.empty()) assets.Write("GDPR Settings.json", c.settings);
        failed = 0;
        GDPRFlowUI* flow = StartFlow();
        // StartFlow attaches its handlers after the flow has been started, so a count of 1 also
        // shows that the failure is reported on a later frame and not inside the start.
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(Open<InputBirthDate>(), nullptr);
        platform::DestroyImmediate(flow->gameObject());
        h->Step();
    }
}

}  // namespace

namespace {

TEST_F(ConsentFlow, TheScriptedPlayerAnswersAsAnAdultWhoAgrees) {
    TillowPackage::GDPR::GDPRAutoAnswer answer;
    StartFlow();
    int busyFrames = 0;
    // The limit of 600 steps, ten seconds at 60 steps a second, keeps a player that gets stuck
    // from hanging the test.
    for (int i = 0; i < 600 && completed == 0; ++i) {
        if (answer.Pump()) ++busyFrames;
        h->Step();
    }
    EXPECT_EQ(completed, 1);
    EXPECT_GT(busyFrames, 0);
    EXPECT_EQ(Key(GDPRFlowUI::Is_Under_18_Key), 0);
    EXPECT_EQ(Key(GDPRFlowUI::TermsAgreeKey), 1);
    h->Step();
    EXPECT_FALSE(answer.Pump()) << "nothing left to answer";
}

}  // namespace

namespace {

TEST_F(ConsentFlow, TheWebConsentAgreesOnlyWithANetwork) {
    auto* flow = h->scene().CreateObject("Flow")->AddComponent<GDPRFlowUI>();
    // The view type must be set before the date is confirmed, since confirming it opens the terms.
    // The flow is not started here, so the handlers are attached by hand.
    flow->_viewType = GDPRFlowUI::ViewType::Web;
    flow->onCompleteFlow += [this] { ++completed; };
    flow->onNetworkErrorFlow += [this] { ++networkErrors; };
    flow->OnConfirmDateInput({1990, 4, 2});
    h->Step();
    auto* web = Open<TillowPackage::GDPR::GDPRTermsWeb>();
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(Shown(web->agreeButton));
    EXPECT_FALSE(Shown(web->startButton));

    platform::Device::OverrideReachability(platform::NetworkReachability::NotReachable);
    Tap(web->agreeButton.get());
    EXPECT_EQ(networkErrors, 1);
    EXPECT_TRUE(web->networkAlertForAgree->activeSelf());
    h->StepSeconds(1);
    Tap(web->agreeButton.get());  // the alert starts over
    EXPECT_EQ(networkErrors, 2);
    // Now 2.5 seconds after the first tap but 1.5 after the second. The alert is still up, so its
    // time of about two seconds runs from the latest tap; the next 0.6 seconds bring it to 2.1 and
    // it is gone.
    h->StepSeconds(1.5);
    EXPECT_TRUE(web->networkAlertForAgree->activeSelf());
    h->StepSeconds(0.6);
    EXPECT_FALSE(web->networkAlertForAgree->activeSelf());
    EXPECT_EQ(Key(GDPRFlowUI::TermsAgreeKey), -1) << "nothing stored without a network";
    EXPECT_EQ(completed, 0);

    platform::Device::OverrideReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    Tap(web->agreeButton.get());
    // The override holds for the whole process, so it is taken back for the tests that follow.
    platform::Device::OverrideReachability(std::nullopt);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Key(GDPRFlowUI::TermsAgreeKey), 1);
}

}  // namespace

namespace {

TEST_F(ConsentFlow, TheDemoClearsTheStoreWaitsAndRunsTheFlow) {
    // Stores the state of a player who has already agreed, so that the birth-date popup further
    // down can appear only if the demo really cleared the store.
    GDPRFlowUI::SetTermsAgree(true);
    GDPRFlowUI::Set_Check_COPPA_GDPR();
    platform::SceneObject* o = h->scene().CreateObject("Demo");
    auto* text = platform::RectTransform::Create(o, "State")->gameObject()->AddComponent<platform::Text>();
    auto* demo = o->AddComponent<consent_testing::GDPRDemo>();
    // Set before the first step, because Start runs on that step and writes its first message at
    // once.
    demo->stateText = text;
    auto* flow = h->scene().CreateObject("GDPRFlowUI")->AddComponent<GDPRFlowUI>();
    demo->gdprFlow = flow;
    h->Step();
    EXPECT_EQ(text->text(), "Wait GDPR Flow");
    EXPECT_EQ(Key(GDPRFlowUI::TermsAgreeKey), -1) << "the store is cleared";
    // Just past the demo's wait of two seconds, with a little left for the popup to open.
    h->StepSeconds(2.1);
    EXPECT_EQ(text->text(), "Start GDPR Flow");
    ASSERT_NE(Open<InputBirthDate>(), nullptr) << "a first start again";
    flow->OnConfirmDateInput({1990, 1, 1});
    h->Step(2);
    Tap(Open<GDPRTerms>()->agreeButton.get());
    EXPECT_EQ(text->text(), "OnComplete GDPR Flow");
    EXPECT_FALSE(flow->gameObject()->activeSelf());

    // This demo has no flow, and it shares the text with the first one, whose flow has already
    // ended and writes nothing more.
    auto* lonely = h->scene().CreateObject("Lonely")->AddComponent<consent_testing::GDPRDemo>();
    lonely->stateText = text;
    h->StepSeconds(2.2);
    EXPECT_EQ(text->text(), "GDPR Flow is Null.");
}

}  // namespace
