// The panels around play, driven through touches on the real play scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "brimwell/Localization/LocalizationManager.h"
#include "brimwell/Localization/LocalizationTextBase.h"
#include "game/panels/GameText.h"
#include "game/panels/InfoPopup.h"
#include "game/panels/LobbyRankingPopup.h"
#include "game/panels/MainLobby.h"
#include "game/panels/MainNew_ModeUi.h"
#include "game/panels/MergeCommonPopup.h"
#include "game/panels/OptionPopup.h"
#include "game/panels/ResultPopup.h"
#include "game/panels/Tutorial_StrPopup.h"
#include "game/play/InGamePopup.h"
#include "game/play/MainGameManager.h"
#include "game/play/MainGameUIManager.h"
#include "game/records/DataManager.h"
#include "platform/anim/Animation.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/core/FindObjects.h"
#include "platform/core/Format.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"
#include "platform/render/FrameRate.h"
#include "platform/render/Sprite.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRenderer.h"
#include "platform/ui/Toggle.h"
#include "tests/support/game/GameScene.h"

using namespace platform;
using testing_support::GameScene;

namespace {

// Fixture that starts the whole play scene in English and reaches its panels by their E_UI value.
// A test usually taps a control by its path under the panel, lets frames run, then reads which
// panels are active and what their texts say.
class Screens : public ::testing::Test {
protected:
    // The comma expression sets the language before GameScene is constructed, so the scene already
    // starts in English. Setting it in the constructor body would come too late, because g is
    // built first.
    Screens() : g((Device::OverrideSystemLanguage(SystemLanguage::English), 7)) {}
    // This body runs before g is destroyed; lifting the override here keeps the forced language
    // from reaching the next test.
    ~Screens() override { Device::OverrideSystemLanguage(std::nullopt); }

    MainGameUIManager& ui() { return *MainGameUIManager::Instance(); }
    // The panel list is indexed by the enum value, so its order has to match E_UI. With at(), a
    // list that is too short throws instead of reading past its end.
    SceneObject* PanelOf(E_UI p) { return ui().m_goListUI.at(static_cast<size_t>(p)).get(); }
    bool Shown(E_UI p) { return PanelOf(p)->activeSelf(); }
    // A wrong path is recorded with its name, and the null still goes back to the caller, so the
    // failure message tells which path to look at.
    SceneObject* Find(E_UI p, const char* path) {
        SceneObject* o = PanelOf(p)->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::string TextAt(E_UI p, const char* path) { return Find(p, path)->GetComponent<Text>()->text(); }
    // A touch on the centre of an interface element.
    void TapOn(SceneObject* o) { g.TapOn(o); }
    void TapOn(E_UI p, const char* path) { TapOn(Find(p, path)); }
    void Wait(double seconds) { g.h().StepSeconds(seconds); }
    // Back in the lobby with the records given, as after a return from a game.
    void ReopenLobby() {
        // Hiding comes first so that the lobby really opens anew and reads the records again; a
        // lobby left open would not show what the test has just stored. The step then lets one
        // frame run.
        ui().AllHide();
        ui().ShowLobby();
        g.h().Step();
    }

    GameScene g;
};

TEST_F(Screens, ClassicStageToItsResultAndOnToTheNextStage) {
    // Has to come before the card is tapped: with the tutorials marked as done the card leads
    // straight into play.
    GameScene::SkipTutorials();
    ASSERT_TRUE(Shown(E_UI::Lobby));
    TapOn(E_UI::Lobby, "Card_Classic");
    ASSERT_TRUE(Shown(E_UI::InGame));
    EXPECT_FALSE(Shown(E_UI::Lobby));
    EXPECT_EQ(g.mgm().m_eGameType, E_GameType::E_CLASSIC);

    g.mgm().curGameScore = 1234;
    g.mgm().NextLevelPlay();  // the stage goal is reached
    // The result opens some time after the goal is reached, so frames run until it shows. The 6 is
    // just the limit at which waiting fails.
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Result_Clear); }, 6));
    EXPECT_EQ(TextAt(E_UI::Result_Clear, "Board/Score"), "1,234");
    EXPECT_EQ(TextAt(E_UI::Result_Clear, "Board/Level"), "Stage 1");  // the stage just cleared
    EXPECT_NE(Find(E_UI::Result_Clear, "Board/GoalJelly")->GetComponent<Image>()->sprite, nullptr);
    // Behind it the display reads the next stage together with that stage's goal (two level-5s).
    EXPECT_EQ(g.play().m_txtLevel->text(), "Stage 2");
    EXPECT_EQ(g.play().m_txtClearJellyTop->text(), "0/2");
    EXPECT_FALSE(g.play().m_goGoalCheckImg->activeSelf());

    TapOn(E_UI::Result_Clear, "Board/Btn30");
    EXPECT_FALSE(Shown(E_UI::Result_Clear));
    EXPECT_TRUE(Shown(E_UI::InGame));
    // The next stage has to arrive in both places: the manager that runs the game and the record
    // that a later start reads.
    EXPECT_EQ(g.mgm().m_gamelevel, 2);
    EXPECT_EQ(DataManager::Instance()->GetCurrentPlayLevel(), 2);
    EXPECT_EQ(g.mgm().curGameScore, 1234);  // the score runs on across stages
}

// The end of a game folds the store's write-ahead log into the file, as a pause does.
TEST_F(Screens, AGameEndFlushesTheStore) {
    GameScene::SkipTutorials();
    TapOn(E_UI::Lobby, "Card_Classic");
    // The score is written directly, since the test needs a finished game and not the play that
    // leads to it.
    g.mgm().curGameScore = 70;
    g.mgm().GameOver(true);
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::GameOver); }, 3));
    const std::string wal = PlayerPrefs::filePath() + "-wal";
    // With an empty path the next check would look for a file called just "-wal", so the test
    // stops here first.
    ASSERT_FALSE(PlayerPrefs::filePath().empty());
    // file_size throws when the file is missing, so this passes only on a log that exists and has
    // been cut to zero bytes. Folding the log in without truncating it would leave a size above
    // zero.
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
}

TEST_F(Screens, AFailedGameRetriesFromTheResult) {
    GameScene::SkipTutorials();
    TapOn(E_UI::Lobby, "Card_Classic");
    g.mgm().curGameScore = 7;
    g.mgm().GameOver(true);
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::GameOver); }, 3));
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Result_Fail); }, 3));  // the banner hands over
    EXPECT_FALSE(Shown(E_UI::GameOver));
    // Scores of one digit get two spaces on each side, as ScoreText::Padded makes them.
    EXPECT_EQ(TextAt(E_UI::Result_Fail, "Board/Score"), "  7  ");

    TapOn(E_UI::Result_Fail, "Board/Btn31");
    EXPECT_FALSE(Shown(E_UI::Result_Fail));
    EXPECT_TRUE(Shown(E_UI::InGame));
    // A retry begins again from 0, unlike going on to the next stage, which keeps the score.
    EXPECT_EQ(g.mgm().curGameScore, 0);
}

TEST_F(Screens, TimeAttackEndsOnItsOwnResultAndLeavesTheClassicStageAlone) {
    GameScene::SkipTutorials();
    // The stage is set in the record and in the running manager alike, so that both agree on 8
    // before Time Attack starts. A Time Attack game that wrote its own level to either would show
    // up in the last checks.
    DataManager::Instance()->SetCurrentPlayLevel(8);
    g.mgm().m_gamelevel = 8;
    // Cuts the game short so that it runs out within the limit of the wait below.
    g.mgm().m_iTimeAttackTime = 2;
    // An ASSERT inside a lambda leaves the lambda and not the test, and it needs a void return
    // type. After a failure here the test therefore goes on with its remaining checks.
    auto playToTheResult = [&](int points) {
        ASSERT_TRUE(Shown(E_UI::InGame));
        ASSERT_EQ(g.mgm().m_eGameType, E_GameType::E_TIMES_UP);
        // The points go through AddPoint, the game's own way of scoring, and have to reach the
        // result and the best score from there.
        g.mgm().AddPoint(points);
        ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::TimesUp); }, 6));
        ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Result_Fail); }, 3));
    };
    TapOn(E_UI::Lobby, "Card_TimeAttack");
    playToTheResult(1234);
    EXPECT_TRUE(Find(E_UI::Result_Fail, "Board/TitleTimesUp")->activeSelf());
    EXPECT_FALSE(Find(E_UI::Result_Fail, "Board/Title")->activeSelf());
    for (const char* classicOnly : {"Board/Level", "Board/GoalJelly", "Board/Caption"})
        EXPECT_FALSE(Find(E_UI::Result_Fail, classicOnly)->activeSelf()) << classicOnly;
    EXPECT_EQ(TextAt(E_UI::Result_Fail, "Board/Score"), "1,234");
    EXPECT_EQ(TextAt(E_UI::Result_Fail, "Board/TimeAttackBest"), "Best  1,234");
    // No best was stored before, so the first result of 1,234 counts as a new one.
    EXPECT_TRUE(Find(E_UI::Result_Fail, "Board/NewBest")->activeSelf());

    // Retry plays Time Attack again, without its tutorial.
    TapOn(E_UI::Result_Fail, "Board/Btn31");
    EXPECT_FALSE(Shown(E_UI::Tutorial_TimeAttack));
    // 10 points stay below the stored 1,234, so the best is unchanged and its badge has to be
    // hidden again, although the same panel showed it one game earlier.
    playToTheResult(10);
    EXPECT_EQ(TextAt(E_UI::Result_Fail, "Board/TimeAttackBest"), "Best  1,234");
    EXPECT_FALSE(Find(E_UI::Result_Fail, "Board/NewBest")->activeSelf());

    // The lobby: the Classic stage is where it was, and the card shows the Time Attack best.
    TapOn(E_UI::Result_Fail, "Board/Btn32");
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Lobby); }, 1));
    EXPECT_EQ(DataManager::Instance()->GetCurrentPlayLevel(), 8);
    EXPECT_EQ(TextAt(E_UI::Lobby, "Card_TimeAttack/Normal/BestScore"), "1,234");
    TapOn(E_UI::Lobby, "Card_Classic");
    // Starting Classic again sets the manager's level from the record, which has to be 8 still
    // after two Time Attack games.
    EXPECT_EQ(g.mgm().m_gamelevel, 8);
}

TEST_F(Screens, TheExitQuestionOpensOnceAndConfirmingLeavesForTheLobby) {
    GameScene::SkipTutorials();
    TapOn(E_UI::Lobby, "Card_Classic");
    // Play starts with this flag set, and the back key is pressed only after it has cleared.
    ASSERT_TRUE(g.StepUntil([&] { return !g.mgm().isMessageFuncStop; }, 3));
    g.h().PressBack();
    ASSERT_TRUE(Shown(E_UI::CommonPopup));
    EXPECT_EQ(TextAt(E_UI::CommonPopup, "Popup/Txt_Contents"), GameText(8));
    EXPECT_TRUE(ui().isExitPopupShow);
    EXPECT_TRUE(g.mgm().isMessageFuncStop);
    // The question lies over the running game, so it has to count as a popup outside play for as
    // long as it is open.
    EXPECT_TRUE(ui().IsShowNotIngamePopup());

    // A second back key closes the question (a second one never opens); asked again, confirming
    // leaves.
    g.h().PressBack();
    EXPECT_FALSE(Shown(E_UI::CommonPopup));
    EXPECT_TRUE(Shown(E_UI::InGame));
    // Closing the question keeps the stop flag set for half a second. 0.6 is past that, so the
    // next back key can ask again.
    Wait(0.6);
    g.h().PressBack();
    ASSERT_TRUE(Shown(E_UI::CommonPopup));
    TapOn(E_UI::CommonPopup, "Popup/BtnOK");
    EXPECT_FALSE(Shown(E_UI::CommonPopup));
    EXPECT_FALSE(ui().isExitPopupShow);
    // Confirming closes the question at once, but the lobby may need some more frames, hence the
    // wait.
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Lobby); }, 1));
    EXPECT_FALSE(Shown(E_UI::InGame));
}

TEST_F(Screens, TheBackKeyClosesTheTopmostPanelAndInTheLobbyAsksToQuit) {
    GameScene::SkipTutorials();
    // Popups over the lobby close, one press each, the options first.
    TapOn(E_UI::Lobby, "BtnRanking");
    // Opened by a call and not by a tap, because the ranking popup now lies over the lobby and its
    // option button.
    ui().ShowOptionPopup();  // over the ranking
    ASSERT_TRUE(Shown(E_UI::OptionPopup));
    ASSERT_TRUE(Shown(E_UI::LobbyRanking));
    g.h().PressBack();
    EXPECT_FALSE(Shown(E_UI::OptionPopup));
    EXPECT_TRUE(Shown(E_UI::LobbyRanking));
    EXPECT_FALSE(Shown(E_UI::CommonPopup));
    g.h().PressBack();
    EXPECT_FALSE(Shown(E_UI::LobbyRanking));
    EXPECT_FALSE(Shown(E_UI::CommonPopup));

    // In the lobby itself: the quit question; back closes it, OK quits.
    g.h().PressBack();
    ASSERT_TRUE(Shown(E_UI::CommonPopup));
    EXPECT_EQ(TextAt(E_UI::CommonPopup, "Popup/Txt_Contents"), GameText(9));
    // The two questions share one panel and differ in their text alone. If strings 8 and 9 were
    // equal, the checks on the text could not tell leaving a game from quitting.
    EXPECT_NE(GameText(9), GameText(8));
    g.h().PressBack();
    EXPECT_FALSE(Shown(E_UI::CommonPopup));
    EXPECT_TRUE(Shown(E_UI::Lobby));
    // Closing the question with the back key must not count as a yes; the quit request may appear
    // only after OK.
    EXPECT_FALSE(g.h().engine().quitRequested());
    g.h().PressBack();
    TapOn(E_UI::CommonPopup, "Popup/BtnOK");
    EXPECT_TRUE(g.h().engine().quitRequested());
}

TEST_F(Screens, TheBackKeyInPlayClosesTheInfoPagesAndLeavesAResultByItsLobbyButton) {
    GameScene::SkipTutorials();
    DataManager::Instance()->SetCurrentPlayLevel(4);
    TapOn(E_UI::Lobby, "Card_Classic");
    ASSERT_TRUE(g.StepUntil([&] { return !g.mgm().isMessageFuncStop; }, 4));
    TapOn(E_UI::InGame, "BtnInfo");
    // The info popup is created when asked for and is no entry of the panel list, so it is
    // searched by type instead of through Shown.
    ASSERT_EQ(FindObjectsOfType<InfoPopup>().size(), 1u);
    g.h().PressBack();
    // One frame runs before the search, so that a popup removed at the end of a frame counts as
    // gone.
    g.h().Step();
    EXPECT_TRUE(FindObjectsOfType<InfoPopup>().empty());
    EXPECT_FALSE(Shown(E_UI::CommonPopup));

    // The game-over banner swallows the key; the result takes it as its Lobby button.
    g.mgm().GameOver(true);
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::GameOver); }, 3));
    g.h().PressBack();
    // Without this check a question opened over the banner could go unnoticed, as the banner hands
    // over to the result by itself.
    EXPECT_FALSE(Shown(E_UI::CommonPopup));
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Result_Fail); }, 3));
    g.h().PressBack();
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Lobby); }, 1));
    EXPECT_FALSE(Shown(E_UI::Result_Fail));
    EXPECT_FALSE(Shown(E_UI::CommonPopup));
}

TEST_F(Screens, ClosingTheExitQuestionReturnsToPlayHalfASecondLater) {
    GameScene::SkipTutorials();
    TapOn(E_UI::Lobby, "Card_Classic");
    ASSERT_TRUE(g.StepUntil([&] { return !g.mgm().isMessageFuncStop; }, 3));
    g.h().PressBack();
    TapOn(E_UI::CommonPopup, "Popup/BtnClose");
    EXPECT_FALSE(Shown(E_UI::CommonPopup));
    EXPECT_TRUE(Shown(E_UI::InGame));
    EXPECT_FALSE(ui().isExitPopupShow);
    // The question is gone, but play is still held, so the tap that closed it cannot also act on
    // the play field.
    EXPECT_TRUE(g.mgm().isMessageFuncStop);
    // The two waits enclose the half second: at 0.4 the flag is still set, at 0.4 + 0.2 = 0.6 it
    // has cleared.
    Wait(0.4);
    EXPECT_TRUE(g.mgm().isMessageFuncStop);
    Wait(0.2);
    EXPECT_FALSE(g.mgm().isMessageFuncStop);
    g.h().PressBack();  // it can be asked again
    EXPECT_TRUE(Shown(E_UI::CommonPopup));
}

TEST_F(Screens, InfiniteUnlocksOnceAfterTheEntranceLevelAndThenPlays) {
    auto* data = DataManager::Instance();
    auto* card = PanelOf(E_UI::Lobby)->GetComponent<MainLobby>()->mModeUi_Infinite.get();
    auto* lock = card->mGoLock_AniIcon->GetComponent<Animation>();
    struct Case {
        int highest;
        bool open;
    };
    // Level 5 is one below the entrance level and leaves the card locked; level 6 starts the
    // unlock clip. The order matters: the second case leaves the lock in the middle of opening,
    // which is the state the next steps need.
    for (Case c : {Case{5, false}, Case{6, true}}) {
        data->SetHigestPlayLevel(c.highest);
        ReopenLobby();
        // The card is off in both cases, so this flag alone cannot tell locked from unlocking; the
        // clip checked next does.
        EXPECT_FALSE(card->mIsOn) << c.highest;  // locked, or unlocking
        EXPECT_EQ(lock->IsPlaying(MainNew_ModeUi::kUnlockClip), c.open) << c.highest;
    }
    // While the lock opens the card cannot be pressed; 2.5 s later it is open.
    TapOn(E_UI::Lobby, "Card_Infinite");
    EXPECT_TRUE(Shown(E_UI::Lobby));
    // A locked card answers a tap with an explanation. While it is unlocking it must give neither
    // that nor a game.
    EXPECT_FALSE(Shown(E_UI::CommonPopup));
    Wait(2.5);
    EXPECT_TRUE(card->mIsOn);
    // The first opening is recorded, and this record is what keeps the clip from playing when the
    // lobby opens again.
    EXPECT_TRUE(data->GetFirstOpen_Infinite());
    ReopenLobby();  // the animation plays once per installation
    EXPECT_TRUE(card->mIsOn);
    EXPECT_FALSE(lock->IsPlaying(MainNew_ModeUi::kUnlockClip));

    TapOn(E_UI::Lobby, "Card_Infinite");
    EXPECT_TRUE(Shown(E_UI::InGame));
    EXPECT_EQ(g.mgm().m_eGameType, E_GameType::E_INTINITE);
}

TEST_F(Screens, ALockedInfiniteCardExplainsAndStartsNothing) {
    // No records are set here, so Infinite is still locked and its card takes the way that
    // explains.
    TapOn(E_UI::Lobby, "Card_Infinite");
    ASSERT_TRUE(Shown(E_UI::CommonPopup));
    // String 20 is filled with 6, the entrance level at which the card unlocks in the test above.
    EXPECT_EQ(TextAt(E_UI::CommonPopup, "Popup/Txt_Contents"), FormatOrRaw(GameText(20), 6));
    EXPECT_FALSE(Shown(E_UI::InGame));
    TapOn(E_UI::CommonPopup, "Popup/BtnOK");
    EXPECT_FALSE(Shown(E_UI::CommonPopup));
    EXPECT_TRUE(Shown(E_UI::Lobby));
}

TEST_F(Screens, ForcedModesOpenInfiniteAndStillPlayTheUnlockOnce) {
    // The flag is set before the lobby opens again, because the card's state is worked out on
    // opening. The highest level stays untouched, so the forced mode alone accounts for the
    // unlock.
    g.mgm().bForceAllMode = true;
    ReopenLobby();
    auto* card = PanelOf(E_UI::Lobby)->GetComponent<MainLobby>()->mModeUi_Infinite.get();
    EXPECT_TRUE(card->mGoLock_AniIcon->GetComponent<Animation>()->IsPlaying(MainNew_ModeUi::kUnlockClip));
    // Slightly more than the 2.5 seconds after which the card is open in the normal unlock.
    Wait(2.6);
    EXPECT_TRUE(card->mIsOn);
}

// The lobby asks for 60 frames a second each time it opens, whatever play or the frame
// checker set meanwhile; the loop then paces itself to it while v-sync is off.
TEST_F(Screens, TheLobbyAsksForSixtyFramesASecond) {
    // The lobby that opened with the scene has already asked for its rate; the steps below repeat
    // it after a change.
    EXPECT_EQ(FrameRate::targetFrameRate(), 60);
    FrameRate::SetVSyncCount(0);
    // Stands in for any other part that changed the rate. Without a value other than 60 here, the
    // check after reopening would pass even if the lobby asked for nothing.
    FrameRate::SetTargetFrameRate(120);
    ReopenLobby();
    EXPECT_EQ(FrameRate::targetFrameRate(), 60);
    EXPECT_DOUBLE_EQ(FrameRate::MinFrameSeconds(), 1.0 / 60);
}

// The lobby's background pattern covers the screen and drifts while the lobby is up.
TEST_F(Screens, TheLobbyPatternDrifts) {
    auto* pattern = Find(E_UI::Lobby, "Pattern")->GetComponent<RawImage>();
    ASSERT_NE(pattern, nullptr);
    ASSERT_NE(pattern->texture, nullptr);
    // A copy, not a reference: the pattern's own rectangle moves on during the wait.
    Rect before = pattern->uvRect;
    // A width above 1 in texture coordinates repeats the picture, so the pattern can move without
    // baring an edge.
    EXPECT_GT(before.width, 1);  // tiled
    Wait(1);
    EXPECT_LT(pattern->uvRect.x, before.x);
    EXPECT_LT(pattern->uvRect.y, before.y);
    // The drift moves the offset alone. A changed width would stretch the tiles.
    EXPECT_EQ(pattern->uvRect.width, before.width);
}

// Each ranking tab's label fits its half of the row on one line in both languages, beside its
// radio, between the player's name and the list.
TEST_F(Screens, TheRankingTabsFitTheirLabelsInBothLanguages) {
    // The comparisons are strict, so rectangles that merely touch do not overlap: one from 0 to 10
    // and one from 10 to 20 fail on 10 < 10.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    auto box = [&](const std::string& path) {
        return Find(E_UI::LobbyRanking, path.c_str())->GetComponent<RectTransform>()->screenRect();
    };
    // English goes first, as the fixture starts in it. The second round switches through the
    // options popup, which needs the lobby uncovered, so each round closes what it opened.
    for (bool japanese : {false, true}) {
        if (japanese) {
            ui().ShowOptionPopup();
            TapOn(E_UI::OptionPopup, "Board/Languages/ToggleJP");
            TapOn(E_UI::OptionPopup, "Board/BtnClose");
        }
        TapOn(E_UI::Lobby, "BtnRanking");
        ASSERT_TRUE(Shown(E_UI::LobbyRanking));
        g.h().Step();
        // Everything placed so far. Each tab is checked against this list and then added to it, so
        // the second tab is also compared with the label and the radio of the first.
        std::vector<Rect> taken{box("Board/NetworkView"), box("Board/MyNick")};
        for (std::string tab : {"TimeAttack", "Infinite"}) {
            Text* label = Find(E_UI::LobbyRanking, ("Board/Tabs/Label" + tab).c_str())->GetComponent<Text>();
            // The measures of the text as drawn. The label's rectangle alone would not show a text
            // that wraps or runs over.
            auto drawn = label->Rendered();
            ASSERT_NE(drawn, nullptr);
            Rect text = box("Board/Tabs/Label" + tab), radio = box("Board/Tabs/Tab" + tab);
            EXPECT_EQ(drawn->lineCount, 1) << label->text();
            EXPECT_LE(drawn->width, text.width) << label->text();
            EXPECT_FALSE(overlap(text, radio)) << label->text();
            for (const Rect& r : taken) {
                EXPECT_FALSE(overlap(text, r)) << label->text();
                EXPECT_FALSE(overlap(radio, r)) << label->text();
            }
            taken.push_back(text);
            taken.push_back(radio);
        }
        // Left open, the popup would cover the lobby's buttons that the next round taps.
        TapOn(E_UI::LobbyRanking, "Board/BtnClose");
        ASSERT_FALSE(Shown(E_UI::LobbyRanking));
    }
}

TEST_F(Screens, LobbyScoreTexts) {
    auto* data = DataManager::Instance();
    // With the first opening recorded and level 9 reached, the Infinite card is open and plays no
    // unlock, so its normal face with the score is the one to read.
    data->SetFirstOpen_Infinite();
    data->SetHigestPlayLevel(9);
    struct Case {
        int classic;
        const char* total;
        const char* classicText;
        const char* totalText;
    };
    // The Classic best is a number, the Infinite total a stored text, so the total also gets
    // inputs that are no number: "abc" and "" read as 0. The last one, 18446744073709551615, is
    // the largest unsigned 64-bit value; it has to end in the capped text and not wrap to
    // something small or negative.
    const Case cases[] = {{999'999'999, "999999999", "999,999,999", "999,999,999"},
                          {1'000'000'000, "1000000000", "999,999,999+", "999,999,999+"},
                          {0, "abc", "0", "0"},
                          {1234, "", "1,234", "0"},
                          {5, "18446744073709551615", "5", "999,999,999+"}};
    for (const Case& c : cases) {
        data->SetBestScore(c.classic);
        // Written straight to the store under the key's name, so that damaged texts can be put
        // there too.
        PlayerPrefs::SetString(DataManager::KeyName(DataManager::E_DATA::TotalScore_Infinite), c.total);
        ReopenLobby();
        EXPECT_EQ(TextAt(E_UI::Lobby, "Card_Classic/Normal/BestScore"), c.classicText) << c.classic;
        EXPECT_EQ(TextAt(E_UI::Lobby, "Card_Infinite/Normal/BestScore"), c.totalText) << c.total;
    }
}

TEST_F(Screens, ResultScoreSpacingAndTheRankingModeTotal) {
    struct Case {
        int score;
        const char* text;
    };
    const Case cases[] = {{0, "  0  "},
                          {9, "  9  "},
                          {10, " 10 "},
                          {99, " 99 "},
                          {100, "100"},
                          {999'999'999, "999,999,999"},
                          {1'000'000'000, "999,999,999+"}};
    // The panels are not hidden between the rounds, so each call has to write its score afresh
    // even when its panel is already open.
    for (const Case& c : cases) {
        g.mgm().curGameScore = c.score;
        ui().ShowResult(false);
        EXPECT_EQ(TextAt(E_UI::Result_Clear, "Board/Score"), c.text) << c.score;
        ui().ShowResultGameOver(false);
        EXPECT_EQ(TextAt(E_UI::Result_Fail, "Board/Score"), c.text) << c.score;
    }

    auto totalKey = DataManager::KeyName(DataManager::E_DATA::TotalScore_Infinite);
    struct Total {
        const char* stored;
        int score;
        std::string shown;
    };
    // The game's score is added to the stored total before it is shown: 999999990 + 20 =
    // 1000000010, which is above 999,999,999 and therefore capped; 1000 + 234 gives 1,234.
    const Total totals[] = {{"999999990", 20, FormatOrRaw(GameText(23), "999,999,999+")},
                            {"1000", 234, FormatOrRaw(GameText(23), "1,234")},
                            // A damaged total starts again from 0 (logged).
                            {"x12", 5, FormatOrRaw(GameText(23), "5")}};
    for (const Total& t : totals) {
        Text* line = Find(E_UI::Result_RankingMode, "Board/Total")->GetComponent<Text>();
        // A marker text: if the call left the line alone, the check would find "before" and not a
        // leftover that happens to match.
        line->SetText("before");
        PlayerPrefs::SetString(totalKey, t.stored);
        g.mgm().curGameScore = t.score;
        ui().ShowRankingModeResult(true);
        EXPECT_EQ(line->text(), t.shown) << t.stored;
        // With true passed in, the panel shows its "Wow" part in place of "YourScore".
        EXPECT_TRUE(Find(E_UI::Result_RankingMode, "Board/Wow")->activeSelf());
        EXPECT_FALSE(Find(E_UI::Result_RankingMode, "Board/YourScore")->activeSelf());
    }
}

// The game-over results' decorations loop their animation and start it again from the setup
// pose each time the result opens.
TEST_F(Screens, GameOverResultsRestartTheirDecorationsEachTimeTheyOpen) {
    GameScene::SkipTutorials();
    TapOn(E_UI::Lobby, "Card_Classic");
    for (E_UI panel : {E_UI::Result_Fail, E_UI::Result_RankingMode}) {
        auto* popup = PanelOf(panel)->GetComponent<ResultPopup>();
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(popup->listUI_SkeletalAni.empty());
        // Each panel has its own call to open it; the lambda hides the difference, so the same
        // steps run on both.
        auto open = [&] {
            if (panel == E_UI::Result_Fail)
                ui().ShowResultGameOver(false);
            else
                ui().ShowRankingModeResult(false);
            ASSERT_TRUE(Shown(panel));
        };
        open();
        SkeletonGraphic* first = popup->listUI_SkeletalAni.front().get();
        ASSERT_NE(first, nullptr);
        // One bone stands for the pose. Its scale is copied right after opening and compared again
        // after the restart, since a track time of 0 alone would not prove that the bones went
        // back.
        SceneObject* bone = first->gameObject()->children().front();
        Vec3 firstPose = bone->localScale;
        for (auto& decoration : popup->listUI_SkeletalAni) {
            EXPECT_EQ(decoration->CurrentAnimation(0), ResultPopup::kDecorationAnimation);
            EXPECT_EQ(decoration->TrackTime(0), 0);
        }
        const double length = first->FindAnimation(ResultPopup::kDecorationAnimation)->length();
        // One and a half lengths bring a looping track to the middle of its second run: with a
        // length of 2, 3 seconds give 3 - 2 = 1, half the length. The tolerance of 0.05 leaves
        // room for whole frames.
        Wait(length * 1.5);  // looping: past its length it is still going
        EXPECT_EQ(first->CurrentAnimation(0), ResultPopup::kDecorationAnimation);
        EXPECT_NEAR(first->TrackTime(0), length / 2, 0.05);
        // The panel has to be hidden first, as the restart belongs to its opening.
        ui().AllHide();
        open();
        EXPECT_EQ(first->TrackTime(0), 0) << "restarted";
        EXPECT_EQ(bone->localScale, firstPose);
        ui().AllHide();
    }
}

TEST_F(Screens, NextOnAGameOverResultOnlyCloses) {
    ui().ShowResultGameOver(false);
    auto* result = PanelOf(E_UI::Result_Fail)->GetComponent<ResultPopup>();
    EXPECT_FALSE(result->isNextGame);
    // The handler is called directly. With isNextGame false it may only close the panel; starting
    // a game would show InGame.
    result->OnNextGame();
    EXPECT_FALSE(Shown(E_UI::Result_Fail));
    EXPECT_FALSE(Shown(E_UI::InGame));
}

TEST_F(Screens, DirectorEdgeCases) {
    // An empty panel list: hiding everything does nothing.
    std::vector<Ref<SceneObject>> saved = ui().m_goListUI;
    ui().m_goListUI.clear();
    ui().AllHide();
    EXPECT_FALSE(ui().IsShowNotIngamePopup());
    ui().m_goListUI = saved;
    // The lobby was open before and still is, so hiding with an empty list touched no panel.
    EXPECT_TRUE(Shown(E_UI::Lobby));

    ui().AllHide();
    ui().ShowUI(E_UI::InGame, true);
    ui().ShowTutorial();
    // The play field and the hand overlay belong to play itself, so neither counts as a popup. The
    // Time Attack tutorial shown next does.
    EXPECT_FALSE(ui().IsShowNotIngamePopup());  // the play field and its hand overlay
    ui().ShowTutorial_TimeAttack({});
    EXPECT_TRUE(ui().IsShowNotIngamePopup());

    // A list that arrives after the ranking popup was closed is dropped: it stays closed.
    ui().AllHide();
    ui().ShowLobby();
    TapOn(E_UI::Lobby, "BtnRanking");
    ASSERT_TRUE(Shown(E_UI::LobbyRanking));
    EXPECT_EQ(ui().m_CurUI, E_UI::LobbyRanking);
    // Closing comes before the list is delivered, as when an answer arrives late.
    TapOn(E_UI::LobbyRanking, "Board/BtnClose");
    EXPECT_FALSE(Shown(E_UI::LobbyRanking));
    ResScoreInfoList list;
    list.hasRankingList = true;
    list.myRanking = 2;
    // The second row carries both the rank given in myRanking and this player's own nickname, so
    // it is the one to be marked; the first matches neither.
    list.rankingList = {{1, "Ann", 0, 5000, "JP"},
                        {2, DataManager::Instance()->GetUserInfo().nickName, 0, 1200, "US"}};
    ui().SetRanking_Lobby(list);
    EXPECT_FALSE(Shown(E_UI::LobbyRanking));
    auto* popup = PanelOf(E_UI::LobbyRanking)->GetComponent<LobbyRankingPopup>();
    // It is not enough that the popup stays hidden: no rows may be built either, or they would be
    // there at the next opening.
    EXPECT_TRUE(popup->m_rankingList.empty());

    // Open, the same list fills it.
    TapOn(E_UI::Lobby, "BtnRanking");
    // Delivered while the popup is open, the list is filled in at once, without a step.
    ui().SetRanking_Lobby(list);
    ASSERT_EQ(popup->m_rankingList.size(), 2u);
    EXPECT_EQ(popup->m_rankingList[0]->Find("TextScore")->GetComponent<Text>()->text(), "5,000");
    EXPECT_FALSE(popup->m_rankingList[0]->Find("MyRank")->activeSelf());
    EXPECT_TRUE(popup->m_rankingList[1]->Find("MyRank")->activeSelf());
}

TEST_F(Screens, TheReportGivesEachPressableControlATapPointThatPressesIt) {
    GameScene::SkipTutorials();
    nlohmann::json controls = Report::Build()["controls"];
    std::string card = "UI_Canvas/Panel/Lobby/Card_TimeAttack";
    // Points into controls, which therefore has to outlive it. The loop takes its elements by
    // reference; a copy would leave the pointer dangling.
    const nlohmann::json* entry = nullptr;
    for (const auto& c : controls) {
        EXPECT_EQ(c["screenRect"].size(), 4u);
        if (c["path"] == card) entry = &c;
    }
    ASSERT_NE(entry, nullptr);
    // The tap uses nothing but the two numbers of the report, as an outside reader of it would,
    // and not the object's own position.
    g.Tap({(*entry)["tap"][0].get<float>(), (*entry)["tap"][1].get<float>()});
    EXPECT_TRUE(Shown(E_UI::InGame));
    EXPECT_EQ(g.mgm().m_eGameType, E_GameType::E_TIMES_UP);
}

TEST_F(Screens, EveryHowToPlayPageShowsThePictureOfWhatItTells) {
    // By the text of the page: what its picture must show.
    const std::map<int, std::string> pictureOf = {
        {72, "sprites/ui/tutorial/classic_1"},     // aim and drop
        {74, "sprites/ui/tutorial/classic_3"},     // the goal jellies
        {76, "sprites/ui/tutorial/classic_4"},     // barrels (and bubbles)
        {78, "sprites/ui/tutorial/classic_4"},     // bubbles (and barrels)
        {79, "sprites/ui/tutorial/infinite_2"},    // the hammer
        {80, "sprites/ui/tutorial/classic_5"},     // the end line
        {63, "sprites/ui/tutorial/timeattack_1"},  // two minutes
        {64, "sprites/ui/tutorial/classic_2"},     // bigger jellies
        {65, "sprites/ui/tutorial/classic_5"},     // until the box is full
        {66, "sprites/ui/btn_round_home"},         // leave any time
        {67, "sprites/ui/tutorial/infinite_1"},    // the running total
    };
    // The template itself is inspected and no copy is made, so its page lists are still as they
    // were authored, before any ShowUI.
    SceneObject* proto = Resources::LoadTemplate("Prefabs/UI/InfoPopup");
    ASSERT_NE(proto, nullptr);
    auto* info = proto->GetComponent<InfoPopup>();
    // The info pages and the first-play tutorials of Time Attack and Infinite.
    std::set<int> seen;
    // A braced list of pointers needs one common type, so InfoPopup and Tutorial_StrPopup have to
    // keep their pages in the same kind of container for this to compile.
    for (auto* pages : {&info->listInfoGoImgClassic, &info->listInfoGoImg, &info->listInfoGoImgInfinite,
                        &ui().GetUI<Tutorial_StrPopup>(E_UI::Tutorial_TimeAttack)->mListGoTutorialStr,
                        &ui().GetUI<Tutorial_StrPopup>(E_UI::Tutorial_Infinite)->mListGoTutorialStr})
        for (auto& page : *pages) {
            int text = page->Find("Text")
                           ->GetComponent<Brimwell::Localization::LocalizationTextBase>()
                           ->StringNumber;
            SCOPED_TRACE(text);
            // Stops at a page whose text is not in the table; at() below would throw instead of
            // naming it.
            ASSERT_TRUE(pictureOf.count(text));
            SpriteRef shown = page->Find("Picture")->GetComponent<Image>()->sprite;
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown, Sprite::Load(pictureOf.at(text))) << shown->name();
            seen.insert(text);
        }
    // Each text seen was found in the table, so equal sizes mean that no entry was left without a
    // page.
    EXPECT_EQ(seen.size(), pictureOf.size());
}

TEST_F(Screens, InfoPopupWithOneAndWithThreePages) {
    SceneObject* proto = Resources::LoadTemplate("Prefabs/UI/InfoPopup");
    ASSERT_NE(proto, nullptr);
    // As MainGameManager::ShowInfoPopup opens it, with a page list cut to size first.
    g.mgm().ShowFadeImg(true);
    auto open = [&](E_GameType type, size_t keepClassicPages) {
        g.mgm().m_eGameType = type;
        SceneObject* o = Instantiate(*proto, g.mgm().m_imgFade.get());
        auto* info = o->GetComponent<InfoPopup>();
        // The cut has to come between creating the popup and ShowUI, which sets up the dots and
        // buttons from the number of pages.
        info->listInfoGoImgClassic.resize(keepClassicPages);
        info->ShowUI();
        return info;
    };
    InfoPopup* one = open(E_GameType::E_CLASSIC, 1);
    // A single page has nothing to turn to: no dots, and both buttons hidden rather than merely
    // disabled.
    EXPECT_TRUE(one->listGoPageDot.empty());
    EXPECT_FALSE(one->btn_prev->gameObject()->activeSelf());
    EXPECT_FALSE(one->btn_next->gameObject()->activeSelf());
    EXPECT_TRUE(one->listInfoGoImg[0]->activeSelf());
    one->HideUI();

    // The 5 sizes the Classic list alone and has no bearing on the three pages expected in this
    // mode.
    InfoPopup* three = open(E_GameType::E_INTINITE, 5);
    ASSERT_EQ(three->listInfoGoImg.size(), 3u);
    EXPECT_EQ(three->listGoPageDot.size(), 3u);
    // With several pages both buttons stay, and the one that would lead past an end cannot be
    // pressed.
    EXPECT_FALSE(three->btn_prev->interactable);
    EXPECT_TRUE(three->btn_next->interactable);
    auto dot = [&](int i) { return three->listGoPageDot[i]->GetComponent<Image>()->color; };
    EXPECT_EQ(dot(0), three->colorDotActiveOn);
    EXPECT_EQ(dot(1), three->colorDotActiveOff);
    // A frame runs before each tap, so the popup just created, and later the page just turned, is
    // in place when the touch comes.
    g.h().Step();
    TapOn(three->btn_next->gameObject());
    g.h().Step();
    TapOn(three->btn_next->gameObject());
    EXPECT_EQ(three->selectImgIndex, 2);
    EXPECT_TRUE(three->btn_prev->interactable);
    EXPECT_FALSE(three->btn_next->interactable);
    EXPECT_EQ(dot(2), three->colorDotActiveOn);
    // Called directly, because the button is no longer interactable here and a tap would not reach
    // the handler.
    three->OnClickBtnNext();  // the last page stays
    EXPECT_EQ(three->selectImgIndex, 2);
    EXPECT_TRUE(three->listInfoGoImg[2]->activeSelf());
    EXPECT_FALSE(three->listInfoGoImg[1]->activeSelf());
}

TEST_F(Screens, OptionsSwitchLanguageAndSoundAndEverythingFollows) {
    TapOn(E_UI::Lobby, "BtnOption");
    ASSERT_TRUE(Shown(E_UI::OptionPopup));
    auto* option = PanelOf(E_UI::OptionPopup)->GetComponent<OptionPopup>();
    EXPECT_TRUE(option->m_toggleLangList[1]->isOn());  // English stored
    EXPECT_TRUE(option->soundToggle->isOn());
    EXPECT_EQ(TextAt(E_UI::Lobby, "Card_Classic/Normal/Mode"), "Classic");

    TapOn(E_UI::OptionPopup, "Board/Languages/ToggleJP");
    // The default of 2 differs from the expected 0, so a missing entry cannot pass for stored
    // Japanese.
    EXPECT_EQ(PlayerPrefs::GetInt("Language", 2), 0);
    EXPECT_EQ(Brimwell::Localization::LocalizationManager::Instance()->CurrentLanguageType(),
              Brimwell::Localization::LanguageType::jp);
    // The lobby lies open under the options and is not reopened, so its texts have to change in
    // place.
    EXPECT_EQ(TextAt(E_UI::Lobby, "Card_Classic/Normal/Mode"), "クラシック");
    // This text holds a number, so a switch of language has to fill in the 6 again and not just
    // swap the raw string.
    EXPECT_EQ(TextAt(E_UI::Lobby, "Card_Infinite/Disable/Unlock"), FormatOrRaw(GameText(6), 6));
    EXPECT_EQ(TextAt(E_UI::OptionPopup, "Board/Title"), "オプション");
    EXPECT_EQ(PanelOf(E_UI::Lobby)->GetComponent<MainLobby>()->imgBi->sprite,
              PanelOf(E_UI::Lobby)->GetComponent<MainLobby>()->spriteBiJp);

    TapOn(E_UI::OptionPopup, "Board/SoundToggle");
    EXPECT_FALSE(option->soundToggle->isOn());
    EXPECT_FALSE(DataManager::Instance()->IsSoundOn());
    TapOn(E_UI::OptionPopup, "Board/BtnClose");
    EXPECT_FALSE(Shown(E_UI::OptionPopup));

    // The same popup object opens again, so its toggles have to follow the stored language and
    // sound. The languages act as a pair: the first on, the second off.
    TapOn(E_UI::Lobby, "BtnOption");  // opening again shows what was stored
    EXPECT_TRUE(option->m_toggleLangList[0]->isOn());
    EXPECT_FALSE(option->m_toggleLangList[1]->isOn());
    EXPECT_FALSE(option->soundToggle->isOn());
}

TEST(OptionMail, EscapingAndTheMailAddress) {
    // A space becomes %20 and not a plus sign, a slash becomes %2F, and the full stop stays as it
    // is.
    EXPECT_EQ(OptionPopup::EscapeURL("Bug report / Other inquiries."),
              "Bug%20report%20%2F%20Other%20inquiries.");
    EXPECT_EQ(OptionPopup::EscapeURL("a+b c\n"), "a%2Bb%20c%0A");
    // Characters outside ASCII are escaped byte by byte in UTF-8: three bytes for each of the two,
    // so six escapes.
    EXPECT_EQ(OptionPopup::EscapeURL("日本"), "%E6%97%A5%E6%9C%AC");
}

TEST_F(Screens, ContactMailGoesToTheConfiguredMailbox) {
    auto* option = PanelOf(E_UI::OptionPopup)->GetComponent<OptionPopup>();
    ui().ShowOptionPopup();
    TapOn(E_UI::OptionPopup, "Board/BtnContact");
    const std::string& url = Device::lastOpenedURL();
    EXPECT_EQ(
        url.rfind("mailto:" + option->MailTo + "?subject=Bug%20report%20%2F%20Other%20inquiries.&body=", 0),
        0u)
        << url;
    EXPECT_NE(url.find("Device%20Model%20%3A%20"), std::string::npos);
    // In a mailto address a plus sign stands for itself, so a space written that way would show up
    // as a plus in the mail.
    EXPECT_EQ(url.find('+'), std::string::npos);
    EXPECT_FALSE(option->MailTo.empty());

    // An address that would add headers to the mail stays one address.
    option->MailTo = "help@jelly.example?bcc=other@elsewhere.example&body=x";
    TapOn(E_UI::OptionPopup, "Board/BtnContact");
    EXPECT_EQ(
        Device::lastOpenedURL().rfind(
            "mailto:help@jelly.example%3Fbcc%3Dother@elsewhere.example%26body%3Dx?subject=Bug%20report", 0),
        0u)
        << Device::lastOpenedURL();
}

}  // namespace
