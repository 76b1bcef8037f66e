/*
 * Checks coroutine routines and delayed calls that belong to a behaviour. Starting a routine runs
 * it at once up to its first wait; later steps of the engine resume it when its wait is over. The
 * runner notes each stage with the frame number, so the tests can demand exact frames at 60 per
 * second. Stopping a routine, switching its object off or destroying it must end the routine for
 * good.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

// Lives as a local inside a suspended routine, so its count goes up when the routine's frame is
// destroyed, even though the body never reached its end.
struct DestructorProbe {
    int* count;
    explicit DestructorProbe(int* c) : count(c) {}
    ~DestructorProbe() { ++*count; }
};

class Runner : public Behaviour {
    JB_COMPONENT(Runner)
public:
    std::vector<std::string> events;
    int released = 0;

    void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine Timed() {
        DestructorProbe probe(&released);
        Note("begin");
        co_await WaitSeconds(0.2);
        Note("after0.2");
        co_await NextFrame();
        Note("next");
        co_await WaitSeconds(10);
        Note("never");
    }
    Routine Inner() {
        Note("inner");
        co_await WaitSeconds(0.05);
        Note("innerDone");
    }
    Routine Outer() {
        co_await Inner();
        Note("outer");
    }
    Routine Immediate() {
        Note("immediate");
        co_return;
    }
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        Note("until");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    testing_support::Harness h;
    // Declared after h because it is created in the harness's scene.
    Runner* r = h.scene().CreateObject("r")->AddComponent<Runner>();
};

TEST_F(RoutineTest, WaitsExactTimesOnTheManualClockAndReleasesLocalsWhenStopped) {
    h.Step();  // frame 1
    r->StartRoutine("timed", r->Timed());
    EXPECT_EQ(r->events, (std::vector<std::string>{"begin@1"}));
    h.Step(11);  // frames 2..12: 0.2 s after frame 1 is frame 13
    EXPECT_EQ(r->events.size(), 1u);
    h.Step();
    EXPECT_EQ(r->events.back(), "after0.2@13");
    h.Step();
    EXPECT_EQ(r->events.back(), "next@14");
    EXPECT_TRUE(r->IsRoutineRunning("timed"));
    EXPECT_EQ(r->released, 0);
    r->StopRoutine("timed");
    EXPECT_EQ(r->released, 1);
    EXPECT_FALSE(r->IsRoutineRunning("timed"));
    // The pending wait of 10 s would end after 600 frames; 700 steps go past it to show that the
    // stopped routine does not come back.
    h.Step(700);
    EXPECT_EQ(r->events.back(), "next@14");
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutines) {
    r->StartRoutine("a", r->Timed());
    r->StartRoutine("b", r->Timed());
    r->gameObject()->SetActive(false);
    EXPECT_EQ(r->released, 2);
    r->gameObject()->SetActive(true);
    h.Step(20);
    // Switching the object on again does not revive the routines: 20 frames would have been enough
    // for "after0.2".
    EXPECT_EQ(r->events.size(), 2u);  // only the two "begin"s

    r->StartRoutine("c", r->Timed());
    Runner* again = r;
    DestroyImmediate(again->gameObject());
    // A step after the object is gone must not try to resume its routine.
    h.Step();
}

TEST_F(RoutineTest, StopAllRoutinesAndNestedRoutinesAndTimeScale) {
    r->StartRoutine("outer", r->Outer());
    EXPECT_EQ(r->events, (std::vector<std::string>{"inner@0"}));
    // 0.05 s is three frames of 1/60 s.
    h.Step(3);
    // The outer routine goes on in the frame the inner one ends.
    EXPECT_EQ(r->events, (std::vector<std::string>{"inner@0", "innerDone@3", "outer@3"}));

    r->StartRoutine("i", r->Immediate());
    // It has no wait, so it is finished before StartRoutine returns.
    EXPECT_FALSE(r->IsRoutineRunning("i"));

    bool flag = false;
    r->StartRoutine("u", r->Until(&flag));
    h.Step(5);
    // rfind with position 0 gives 0 only if the text starts with the word, which leaves out the
    // frame number.
    EXPECT_NE(r->events.back().rfind("until", 0), 0u);
    flag = true;
    h.Step();
    EXPECT_EQ(r->events.back().rfind("until", 0), 0u);

    r->StartRoutine("t1", r->Timed());
    r->StartRoutine("t2", r->Timed());
    int before = r->released;
    r->StopAllRoutines();
    EXPECT_EQ(r->released, before + 2);

    // Game time stands still at time scale 0; the routine waits.
    r->StartRoutine("t3", r->Timed());
    h.engine().SetTimeScale(0);
    h.Step(60);
    EXPECT_EQ(r->events.back().rfind("begin", 0), 0u);
    h.engine().SetTimeScale(1);
    // The 60 frames at scale 0 counted for nothing, so the full 0.2 s, 12 frames, is still to
    // come.
    h.Step(12);
    EXPECT_EQ(r->events.back().rfind("after0.2", 0), 0u);
}

TEST_F(RoutineTest, DelayedCallsFireRepeatAndCancelByName) {
    std::vector<uint64_t> once, repeat;
    h.Step();  // frame 1, time 1/60
    r->Invoke("once", 0.5f, [&] { once.push_back(Time::frameCount()); });
    r->InvokeRepeating("tick", 0.1f, 0.1f, [&] { repeat.push_back(Time::frameCount()); });
    EXPECT_TRUE(r->IsInvoking("once"));
    h.Step(30);
    // 0.5 s is 30 frames, so a call asked for in frame 1 fires in frame 31. The repeating one
    // comes every 6 frames, first in frame 7.
    EXPECT_EQ(once, (std::vector<uint64_t>{31}));
    EXPECT_FALSE(r->IsInvoking("once"));
    EXPECT_EQ(repeat, (std::vector<uint64_t>{7, 13, 19, 25, 31}));
    r->CancelInvoke("tick");
    EXPECT_FALSE(r->IsInvoking());
    h.Step(30);
    EXPECT_EQ(repeat.size(), 5u);

    r->Invoke("gone", 0.1f, [&] { once.push_back(0); });
    // Destroying the object also drops its pending call, so once keeps its single entry.
    DestroyImmediate(r->gameObject());
    h.Step(20);
    EXPECT_EQ(once.size(), 1u);
}

}  // namespace
