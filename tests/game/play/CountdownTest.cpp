// The Time Attack countdown: ticks, warnings and its end.
#include <gtest/gtest.h>

#include "tests/game/play/PlayField.h"

namespace {

using namespace play_field;

// The label is blue down to eleven seconds and red from ten to one.
const Color kTimeBlue{0, 91 / 255.f, 219 / 255.f, 1};
const Color kTimeRed{1, 0, 0, 1};

class Countdown : public PlayField {
protected:
    Text& label() { return *play().mTxtTimesUpText; }
    bool warning() { return Active(play().mGoTimesUpWarning); }
    // The count runs on over several games, so a test with more than one compares it with an
    // earlier value.
    int alerts() { return g.FxPlays("fx_timealert"); }
    // A Time Attack game of `seconds`, stepped to just after its first tick.
    void Start(int seconds) {
        mgm().m_iTimeAttackTime = seconds;
        StartTimeAttack();
    }
};

TEST_F(Countdown, StartsAtTwoMinutesAndTicksEverySecond) {
    Start(120);
    EXPECT_TRUE(Active(play().mGoTime));
    EXPECT_EQ(label().text(), "2:00");
    EXPECT_EQ(label().color, kTimeBlue);
    EXPECT_FALSE(warning());
    Wait(0.95);
    EXPECT_EQ(label().text(), "2:00");
    Wait(0.1);
    EXPECT_EQ(label().text(), "1:59");
    EXPECT_EQ(alerts(), 0);
}

// Starting at 61 or 31 puts the mark one tick away. The warning is on at 1.05 s and 1.90 s and off
// at 2.10 s, so it lasts about a second.
TEST_F(Countdown, WarnsForOneSecondAtSixtyAndAtThirtySeconds) {
    for (int mark : {60, 30}) {
        SCOPED_TRACE(mark);
        int before = alerts();
        Start(mark + 1);
        EXPECT_FALSE(warning());
        Wait(1.05);
        EXPECT_EQ(label().text(), mark == 60 ? "1:00" : "0:30");
        EXPECT_TRUE(warning());
        EXPECT_EQ(alerts(), before + 1);
        Wait(0.85);
        EXPECT_TRUE(warning());
        Wait(0.2);
        EXPECT_FALSE(warning());
        EXPECT_EQ(alerts(), before + 1);
        EXPECT_EQ(label().color, kTimeBlue);
        // Leaves the first game so that its clock does not run on into the second.
        mgm().MoveLobby();
        Wait(0.1);
    }
}

TEST_F(Countdown, TheLastTenSecondsWarnEverySecondInRedAndZeroEndsWithTimesUp) {
    Start(11);
    EXPECT_EQ(label().text(), "0:11");
    EXPECT_EQ(label().color, kTimeBlue);
    Wait(0.05);  // between ticks
    // Each pass looks 0.05 s after a tick. The alert count follows 11 - left: 1 at 0:10, 10 at
    // 0:01.
    for (int left = 10; left >= 1; --left) {
        Wait(1.0);
        SCOPED_TRACE(left);
        EXPECT_EQ(label().text(), "0:" + std::string(left < 10 ? "0" : "") + std::to_string(left));
        EXPECT_EQ(label().color, kTimeRed);
        EXPECT_TRUE(warning());
        EXPECT_EQ(alerts(), 11 - left);
    }
    // No jelly lies in the end zone: time alone ends the game, 2 s after 0:00.
    int overs = g.FxPlays("fx_jelly_over");
    Wait(1.0);
    EXPECT_EQ(label().text(), "0:00");
    EXPECT_FALSE(warning());
    EXPECT_EQ(alerts(), 10);
    EXPECT_TRUE(mgm().isMessageFuncStop);
    EXPECT_FALSE(play().IsInvoking("UpdateTimesUpTick"));
    // 0:00 came about 0.05 s before the checks above, so the next two looks fall 1.95 s and 2.15 s
    // after it, either side of the 2 s.
    Wait(1.9);
    EXPECT_FALSE(Shown(E_UI::TimesUp));
    Wait(0.2);
    EXPECT_TRUE(Shown(E_UI::TimesUp));
    EXPECT_FALSE(Shown(E_UI::GameOver));
    EXPECT_EQ(g.FxPlays("fx_jelly_over"), overs + 1);
}

TEST_F(Countdown, AGameEndedByTheEndZoneShowsGameOverAndStopsTheClock) {
    Start(120);
    ObjectMerge* stuck = g.Spawn(3, {-3.0f, 4.3f}, true);
    // Without gravity the jelly stays in the zone; falling out would call the end off.
    stuck->gameObject()->GetComponent<Body2D>()->SetGravityScale(0);
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::GameOver); }, 2.5));
    EXPECT_FALSE(Shown(E_UI::TimesUp));
    int left = play().GetTimesUpRemainTime();
    // Only a few seconds have passed, so time cannot be what ended this game.
    EXPECT_GT(left, 100);
    Wait(2.0);
    EXPECT_EQ(play().GetTimesUpRemainTime(), left);
}

TEST_F(Countdown, OnTheFirstGameTheClockStartsWhenTheTutorialCloses) {
    PlayerPrefs::DeleteKey("ViewTutorial_TimeAttack");
    mgm().GameStart_TimeAttack();
    ASSERT_TRUE(g.StepUntil([&] { return Shown(E_UI::Tutorial_TimeAttack); }, 1));
    // Long enough for three ticks, had the clock been running behind the tutorial.
    Wait(3.0);
    EXPECT_EQ(play().GetTimesUpRemainTime(), 120);
    EXPECT_EQ(label().text(), "2:00");
    EXPECT_TRUE(mgm().isMessageFuncStop);
    Vec2 top{Screen::width() * 0.5f, Screen::height() * 0.9f};
    g.Tap(top);  // the next page
    EXPECT_TRUE(Shown(E_UI::Tutorial_TimeAttack));
    g.Tap(top);
    EXPECT_FALSE(Shown(E_UI::Tutorial_TimeAttack));
    EXPECT_FALSE(mgm().isMessageFuncStop);
    // Closing the tutorial ticks at once: a second is taken off while the label still shows the
    // time before it.
    EXPECT_EQ(play().GetTimesUpRemainTime(), 119);
    EXPECT_EQ(label().text(), "2:00");
    Wait(1.05);
    EXPECT_EQ(label().text(), "1:59");
}

TEST_F(Countdown, LeavingForTheLobbyStopsTheClock) {
    Start(3);
    mgm().MoveLobby();
    // Outlasts the 3 s clock and the 2 s wait for Times Up, which would otherwise show after about
    // 5 s.
    Wait(6.0);
    EXPECT_TRUE(Shown(E_UI::Lobby));
    EXPECT_FALSE(Shown(E_UI::TimesUp));
    EXPECT_FALSE(Shown(E_UI::GameOver));
    EXPECT_FALSE(mgm().isMessageFuncStop);
}

}  // namespace
