// The Infinite board: kept, restored and given up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/game/play/PlayField.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace play_field;

// The common form of a live jelly and a saved one, so that a single comparison serves both.
struct JellyPose {
    int level;
    Vec3 at;
    float angle;
};

// Reads the live board in list order, passing over empty references and objects that carry no
// ObjectMerge.
std::vector<JellyPose> Board(InGamePopup& play) {
    std::vector<JellyPose> out;
    for (auto& r : play.listDropJellyClone)
        if (auto* om = r ? r->GetComponent<ObjectMerge>() : nullptr)
            out.push_back({om->level(), r->position(), r->localEulerAngles.z});
    return out;
}

// Reads a save into the same form, in the order it was stored.
std::vector<JellyPose> Stored(const InfiniteModeSaveDataPref& pref) {
    std::vector<JellyPose> out;
    for (auto& j : pref.listJellyData)
        out.push_back({j.iLevel, {j.vecSavePos_X, j.vecSavePos_Y, j.vecSavePos_Z}, j.vecLocalEulerAngles_Z});
    return out;
}

// Jellies are matched by index, so a changed order fails as well. The size check comes first
// because it stops the loop from reading past the shorter list. Angles get ten times the tolerance
// of positions: 0.02 units allows 0.2 degrees.
void ExpectSameBoard(const std::vector<JellyPose>& got, const std::vector<JellyPose>& want, float tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].level, want[i].level);
        EXPECT_NEAR(got[i].at.x, want[i].at.x, tolerance);
        EXPECT_NEAR(got[i].at.y, want[i].at.y, tolerance);
        EXPECT_NEAR(got[i].angle, want[i].angle, 10 * tolerance);
    }
}

class InfiniteBoard : public PlayField {
protected:
    // Jellies of levels 1 to 4 in turn on a grid, turned and floating so that the board holds still.
    void Lay(int count) {
        for (int i = 0; i < count; ++i) {
            // The column and the level come from i % 4, the row from the whole-number division i /
            // 4. For i = 5 that is level 2 at x = -1.1, y = -3.0. Equal levels therefore share a
            // column, 2.5 units apart.
            ObjectMerge* j =
                g.Spawn(i % 4 + 1, {-3.3f + 2.2f * static_cast<float>(i % 4), -5.5f + 2.5f * (i / 4)});
            j->gameObject()->localEulerAngles = {0, 0, 25.f * static_cast<float>(i)};
            JellyBody::SetGravityScale(*j->gameObject(), 0);
        }
        Wait(0.2);
    }
    // A store without a list and one with an empty list both count as no saved board.
    std::optional<InfiniteModeSaveDataPref> Saved() {
        auto list = data().GetInfiniteSaveDataPref();
        if (!list || list->empty()) return std::nullopt;
        return list->front();
    }
    // Through the back key and the exit question's OK.
    void LeaveThroughTheExitQuestion() {
        // The OK button is looked up in the popup's slot of the UI list and tapped at the centre
        // of its screen rectangle. A failed ASSERT in here ends only this helper; the calling test
        // goes on.
        g.h().PressBack();
        ASSERT_TRUE(Shown(E_UI::CommonPopup));
        SceneObject* ok = MainGameUIManager::Instance()
                              ->m_goListUI.at(static_cast<size_t>(E_UI::CommonPopup))
                              ->Find("Popup/BtnOK");
        ASSERT_NE(ok, nullptr);
        Rect r = ok->GetComponent<RectTransform>()->screenRect();
        g.Tap({r.x + r.width / 2, r.y + r.height / 2});
        ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Lobby); }, 1));
    }
    // Call it only while a jelly is held, since the reference is followed without a check.
    int HeldLevel() { return play().m_goDropTargetJelly->GetComponent<ObjectMerge>()->level(); }
};

TEST_F(InfiniteBoard, ABoardLeftThroughTheExitQuestionComesBackAsItWas) {
    StartInfinite();
    Lay(12);
    std::vector<JellyPose> before = Board(play());
    // Entry 1 is read just below, so the test must stop here if the queue is shorter.
    ASSERT_EQ(play().listNextDropJelly.size(), 2u);
    int held = HeldLevel();
    int next = play().listNextDropJelly[1]->GetComponent<ObjectMerge>()->level();
    SpriteRef preview = play().m_imgNextJelly->sprite;
    ASSERT_TRUE(preview);

    LeaveThroughTheExitQuestion();
    EXPECT_TRUE(play().listDropJellyClone.empty());
    std::optional<InfiniteModeSaveDataPref> saved = Saved();
    ASSERT_TRUE(saved);
    // The save keeps the jelly in hand first and the previewed one second, which is how both can
    // come back in their places.
    EXPECT_EQ(saved->listNextJelly, (std::vector<int>{held, next}));
    // Frames pass between reading the board and saving it, hence the looser tolerance. The check
    // after the restart runs before any frame is stepped and can ask for 1e-4.
    ExpectSameBoard(Stored(*saved), before, 0.02f);

    mgm().GameStart_Infinite();
    ExpectSameBoard(Board(play()), Stored(*saved), 1e-4f);
    for (auto& r : play().listDropJellyClone) {
        auto* om = r->GetComponent<ObjectMerge>();
        // Restored jellies count as already dropped and at rest, yet their bodies are dynamic and
        // take part in the physics again.
        EXPECT_TRUE(om->isMoveEnd && om->isDropStarted);
        EXPECT_EQ(r->GetComponent<Body2D>()->bodyType(), BodyType::Dynamic);
    }
    // No jelly is in hand right after the start; the saved one arrives within 0.6 s.
    EXPECT_FALSE(play().m_goDropTargetJelly);
    ASSERT_TRUE(g.StepUntil([&] { return Holding(); }, 0.6));
    EXPECT_EQ(HeldLevel(), held);
    EXPECT_EQ(play().listNextDropJelly[1]->GetComponent<ObjectMerge>()->level(), next);
    EXPECT_EQ(play().m_imgNextJelly->sprite, preview);
    EXPECT_EQ(mgm().curGameScore, 0);
}

TEST_F(InfiniteBoard, AGameOverDeletesTheBoardAndGivesTheHammersBack) {
    // A count other than 5 lets the test tell a kept count from a refilled one: resuming the board
    // must leave the 2, the game over must bring 5.
    data().SetInfinitePokeCount(2);
    StartInfinite();
    Lay(3);
    LeaveThroughTheExitQuestion();
    StartInfinite();
    ASSERT_EQ(play().listDropJellyClone.size(), 3u);
    EXPECT_EQ(play().m_i_pokeCount, 2);

    mgm().GameOver(true);
    // The save must be gone as soon as this screen shows, before the ranking result follows.
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::GameOver); }, 2.5));
    EXPECT_FALSE(Saved());
    EXPECT_EQ(data().GetInfinitePokeCount(), 5);
    EXPECT_EQ(data().GetNormalScore_Infinite(), 0);
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Result_RankingMode); }, 5));
    mgm().MoveLobby();
    Wait(0.1);
    StartInfinite();
    EXPECT_TRUE(play().listDropJellyClone.empty());
    EXPECT_EQ(play().m_i_pokeCount, 5);
}

TEST_F(InfiniteBoard, LeavingAddsTheScoreToTheUnsignedTotalAndKeepsTheBest) {
    struct Case {
        int best, bestAfter;
        bool newBest;
    };
    for (Case c : {Case{0, 500, true}, Case{1000, 1000, false}}) {
        SCOPED_TRACE(c.best);
        // Adding 500 gives 18446744073709551500, still below the unsigned limit of
        // 18446744073709551615. The getter returns the total as text.
        data().SetTotalScore_Infinite(18446744073709551000ull);  // past the signed 64-bit range
        data().SetBestScore_Infinite(c.best);
        StartInfinite();
        mgm().AddPoint(500);
        LeaveThroughTheExitQuestion();
        EXPECT_EQ(data().GetTotalScore_Infinite(), "18446744073709551500");
        EXPECT_EQ(data().GetNormalScore_Infinite(), 500);
        EXPECT_EQ(data().GetBestScore_Infinite(), c.bestAfter);
    }
}

TEST_F(InfiniteBoard, PausingAfterAGameOverKeepsNothing) {
    StartInfinite();
    Lay(3);
    // This first pause proves that pausing does write a save, so finding none after the game over
    // means something.
    g.h().engine().SendApplicationPause(true);  // in play: kept
    g.h().engine().SendApplicationPause(false);
    ASSERT_TRUE(Saved());
    mgm().GameOver(true);
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::GameOver); }, 2.5));
    ASSERT_FALSE(Saved());
    g.h().engine().SendApplicationPause(true);
    EXPECT_FALSE(Saved());
}

// How the first session of the game ended.
enum class Closed { Quit, Paused };

// GoogleTest finds this overload through the enum's namespace and prints the word in failure
// messages.
void PrintTo(Closed how, std::ostream* os) { *os << (how == Closed::Quit ? "quit" : "paused"); }

// It does not build on PlayField because the test has to create and destroy the game scene itself,
// twice over one store.
class InfiniteRestart : public ::testing::TestWithParam<Closed> {
protected:
    testing_support::TempFolder store;
};

// An Infinite game with four floating jellies, closed; then the game starts again over the same
// store, in the same process, as the next launch would.
TEST_P(InfiniteRestart, ClosingTheGameDuringInfiniteResumesTheBoardAtTheNextStart) {
    {
        // The enclosing block destroys this scene before the second one opens the same store.
        GameScene g(store.path());
        GameScene::SkipTutorials();
        g.mgm().GameStart_Infinite();
        // Waits for a jelly in hand; the check below needs the saved queue to hold something.
        g.StepUntil([&] { return static_cast<bool>(g.play().m_goDropTargetJelly); }, 2);
        for (int i = 0; i < 4; ++i) {
            // Four different levels, at x = -3, -1, 1 and 3, so no two of them can merge and
            // change the board.
            ObjectMerge* j = g.Spawn(i + 1, {-3.0f + 2.0f * static_cast<float>(i), -4.0f});
            JellyBody::SetGravityScale(*j->gameObject(), 0);
        }
        g.h().StepSeconds(0.2);
        std::vector<JellyPose> before = Board(g.play());
        DataManager* data = DataManager::Instance();
        if (GetParam() == Closed::Quit)
            g.h().engine().SendApplicationQuit();
        else
            g.h().engine().SendApplicationPause(true);
        auto list = data->GetInfiniteSaveDataPref();
        ASSERT_TRUE(list && list->size() == 1 && !list->front().listNextJelly.empty());
        ExpectSameBoard(Stored(list->front()), before, 0.02f);
    }
    GameScene g(store.path());
    ASSERT_TRUE(Shown(E_UI::Lobby));
    auto list = DataManager::Instance()->GetInfiniteSaveDataPref();
    ASSERT_TRUE(list && list->size() == 1);
    // A copy taken before the game resumes, so the comparison does not depend on what starting
    // does to the stored list.
    InfiniteModeSaveDataPref saved = list->front();
    ASSERT_EQ(saved.listJellyData.size(), 4u);
    g.mgm().GameStart_Infinite();
    ExpectSameBoard(Board(g.play()), Stored(saved), 1e-4f);
    ASSERT_TRUE(g.StepUntil([&] { return static_cast<bool>(g.play().m_goDropTargetJelly); }, 1));
    EXPECT_EQ(g.play().m_goDropTargetJelly->GetComponent<ObjectMerge>()->level(), saved.listNextJelly.at(0));
}

// The store of the kill test, named after the test's process: the child that dies runs in a
// process of its own.
std::filesystem::path StoreOf(pid_t testProcess) {
    return std::filesystem::temp_directory_path() / ("jellybox-kill-" + std::to_string(testProcess));
}

// Drops six jellies by taps over a stored total of 1000, waits until the store has caught up with
// the last rest, and dies without a word; the score it had goes to a file beside the store.
[[noreturn]] void PlayAndDie() {
    // The parent names the folder after its own process id and the child after its parent's, so
    // both arrive at the same path.
    std::filesystem::path store = StoreOf(getppid());
    GameScene g(store);
    GameScene::SkipTutorials();
    DataManager* data = DataManager::Instance();
    data->SetTotalScore_Infinite(1000);
    g.mgm().GameStart_Infinite();
    InGamePopup& play = g.play();
    for (int i = 0; i < 6; ++i) {
        // Exit codes 2 and 3 tell which wait ran out; the parent accepts only 0.
        if (!g.StepUntil([&] { return !g.mgm().isMessageFuncStop && play.m_goDropTargetJelly; }, 3))
            std::_Exit(2);
        // The taps run from 0.2 to 0.8 of the screen's width in steps of 0.12.
        g.Tap({Screen::width() * (0.2f + 0.12f * static_cast<float>(i)), Screen::height() * 0.5f});
    }
    auto resting = [&] {
        size_t n = 0;
        for (auto& r : play.listDropJellyClone) n += r && r->GetComponent<ObjectMerge>()->isMoveEnd;
        return n;
    };
    // The store has caught up when it holds as many jellies as are at rest and its total equals
    // 1000 plus the current score. The score must be above 0, or the parent could not tell a score
    // counted once from one never counted.
    auto caughtUp = [&] {
        auto list = data->GetInfiniteSaveDataPref();
        return g.mgm().curGameScore > 0 && list && list->size() == 1 &&
               list->front().listJellyData.size() == resting() &&
               data->GetTotalScore_Infinite() == std::to_string(1000 + g.mgm().curGameScore);
    };
    if (!g.StepUntil(caughtUp, 6)) std::_Exit(3);
    // The temporary stream closes at the end of this statement and so writes its buffer out. That
    // matters because _Exit runs no destructors and flushes no streams.
    std::ofstream(store / "score") << g.mgm().curGameScore << ' ' << resting();
    std::_Exit(0);  // no quit, no pause: as a kill
}

TEST(InfiniteKill, ABoardKilledInPlayComesBackWithItsScoreCountedOnce) {
    // In this style the child runs the test program afresh up to the death statement instead of
    // going on from a forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::filesystem::path store = StoreOf(getpid());
    EXPECT_EXIT(PlayAndDie(), ::testing::ExitedWithCode(0), "");
    int score = 0;
    size_t jellies = 0;
    // If the file cannot be opened, both values stay 0 and the next check fails.
    std::ifstream(store / "score") >> score >> jellies;
    ASSERT_GT(score, 0);
    {
        GameScene g(store);
        DataManager* data = DataManager::Instance();
        // The score was added to the stored total during play, so the new game starts at 0 and
        // leaving adds only its own 7 points. With a score of 30 the total goes from 1030 to 1037;
        // counting it twice would give 1067.
        EXPECT_EQ(data->GetTotalScore_Infinite(), std::to_string(1000 + score));
        g.mgm().GameStart_Infinite();
        EXPECT_EQ(g.play().listDropJellyClone.size(), jellies);
        EXPECT_EQ(g.mgm().curGameScore, 0);
        // Play goes on at once: nothing restored hangs above the end zone.
        ASSERT_TRUE(
            g.StepUntil([&] { return !g.mgm().isMessageFuncStop && g.play().m_goDropTargetJelly; }, 1));
        g.mgm().AddPoint(7);
        g.mgm().ShowIngameExitPopup();
        g.TapOn(MainGameUIManager::Instance()
                    ->m_goListUI.at(static_cast<size_t>(E_UI::CommonPopup))
                    ->Find("Popup/BtnOK"));
        EXPECT_EQ(data->GetTotalScore_Infinite(), std::to_string(1000 + score + 7));
    }
    // With an error code the removal reports trouble there instead of throwing, so a failed
    // clean-up does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(store, ec);
}

INSTANTIATE_TEST_SUITE_P(QuitOrPause, InfiniteRestart, ::testing::Values(Closed::Quit, Closed::Paused),
                         [](const auto& info) { return info.param == Closed::Quit ? "Quit" : "Paused"; });

}  // namespace
