/*
 * Runs a LoadingFlow with small test steps that write to a shared event list, so the order of the
 * run can be compared as a whole. Pushing a step adds its component and queues it, StartLoading
 * calls the show delegate and then the first step, and the next step waits until Done has been
 * called on the current one. When the queue is through, the hide delegate runs and the step
 * components are removed.
 */
#include "brimwell/Loading/LoadingFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Harness.h"

using Brimwell::Loading::LoadingFlow;
using Brimwell::Loading::LoadingNode;

namespace {

std::vector<std::string>& Events() {
    // Static, so it outlives a test; a test has to clear it before use.
    static std::vector<std::string> events;
    return events;
}

// Finishes at once.
class Quick : public LoadingNode {
    JB_COMPONENT(Quick)
public:
    void DoLoading() override {
        Events().push_back("quick");
        Done();
    }
};

// Finishes when the test says so.
class Slow : public LoadingNode {
    JB_COMPONENT(Slow)
public:
    void DoLoading() override { Events().push_back("slow"); }
    void Finish() { Done(); }
};

// Not a step: added, never queued.
class Plain : public platform::Behaviour {
    JB_COMPONENT(Plain)
};

TEST(LoadingFlow, StepsRunInPushOrderBetweenShowAndHide) {
    testing_support::Harness h;
    Events().clear();
    auto* flow = h.scene().CreateObject("Loading")->AddComponent<LoadingFlow>();
    flow->ShowLoadingDelegate = [] { Events().push_back("show"); };
    flow->HideLoadingDelegate = [] { Events().push_back("hide"); };
    Slow* slow = flow->PushLoadingNode<Slow>();
    flow->PushLoadingNode<Quick>();
    EXPECT_NE(flow->PushLoadingNode<Plain>(), nullptr);
    // Three components were added but two are queued: Plain is not a LoadingNode.
    EXPECT_EQ(flow->loadingNodes.size(), 2u);

    flow->StartLoading();
    EXPECT_TRUE(flow->loading);
    EXPECT_EQ(flow->PushLoadingNode<Quick>(), nullptr) << "ignored during a run";
    // A second start during the run must add no second "show" and must not begin slow again.
    flow->StartLoading();
    EXPECT_EQ(Events(), (std::vector<std::string>{"show", "slow"}));
    h.StepSeconds(0.5);
    EXPECT_EQ(Events().size(), 2u) << "a step that has not finished holds the next";
    slow->Finish();
    h.StepSeconds(0.15);
    EXPECT_EQ(Events(), (std::vector<std::string>{"show", "slow", "quick", "hide"}));
    EXPECT_FALSE(flow->loading);
    // Removal of the finished steps is checked one frame after the flow ends.
    h.Step();
    EXPECT_EQ(flow->owner().GetComponent<Slow>(), nullptr) << "finished steps go";
    EXPECT_EQ(flow->owner().GetComponent<Quick>(), nullptr);
    EXPECT_NE(flow->owner().GetComponent<Plain>(), nullptr);
}

}  // namespace
