// Both back-key routers: the game's Brimwell::Utility::InputManager and the framework's
// HALCY::Common::HCInputManager. Shared rules run as typed tests; null entries differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimwell/Utility/InputManager.h"
#include "framework/HCInputManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "tests/support/Harness.h"

using namespace platform;
using Brimwell::Utility::InputManager;
using HALCY::Common::HCInputManager;

namespace {

// A member callback has no access to the fixture, so the running test's log is reached through
// this pointer. SetUp sets it and TearDown clears it.
std::vector<std::string>* calls = nullptr;

// Back-key targets that write their name to `calls`.
class Screen : public Behaviour {
    JB_COMPONENT(Screen)
public:
    std::string id;
    void OnBack() { calls->push_back(id); }
    void OnBackOther() { calls->push_back(id + ".other"); }
};

template <class Router>
class BackKeyRouters : public ::testing::Test {
protected:
    void SetUp() override {
        calls = &log;
        router = Router::Instance();
        ASSERT_NE(router, nullptr);
        // Starts from an empty stack, so that the sizes and orders checked later count the test's
        // own entries.
        router->ClearRegistKeyBackClickedEvent();
    }
    void TearDown() override { calls = nullptr; }

    Screen* Make(const std::string& id) {
        auto* s = h.scene().CreateObject(id)->template AddComponent<Screen>();
        s->id = id;
        return s;
    }
    // Builds a new Action on each call. Registering and unregistering with separate ones works
    // because the routers compare target and method, not the Action object.
    static Action Back(Screen* s) { return MakeAction(s, &Screen::OnBack); }
    size_t size() const { return router->onKeyBackClickActions().size(); }

    std::vector<std::string> log;
    testing_support::Harness h;
    Router* router = nullptr;
};

using Routers = ::testing::Types<InputManager, HCInputManager>;
// Each typed test of this suite runs once for InputManager and once for HCInputManager.
TYPED_TEST_SUITE(BackKeyRouters, Routers);

TYPED_TEST(BackKeyRouters, OnlyTheTopCallbackRunsAndOnlyOnThePress) {
    // The fixture is a template, so its members belong to a dependent base and need this-> to be
    // found.
    Screen* a = this->Make("a");
    Screen* b = this->Make("b");
    this->router->RegistKeyBackClickedEvent(this->Back(a));
    this->router->RegistKeyBackClickedEvent(this->Back(b));
    this->h.Step(5);
    EXPECT_TRUE(this->log.empty());
    this->h.PressBack();
    EXPECT_EQ(this->log, (std::vector<std::string>{"b"}));
}

TYPED_TEST(BackKeyRouters, RegisteringAgainMovesToTheTopWithoutACopy) {
    Screen* a = this->Make("a");
    Screen* b = this->Make("b");
    this->router->RegistKeyBackClickedEvent(this->Back(a));
    this->router->RegistKeyBackClickedEvent(this->Back(b));
    this->router->RegistKeyBackClickedEvent(this->Back(a));  // a fresh action of the same pair
    // The stack was a, b; the second registration takes a from the bottom and leaves b, a, so the
    // size is 2 and not 3.
    EXPECT_EQ(this->size(), 2u);
    this->h.PressBack();
    // The press ran a but left it registered; it has to be taken out for b to be on top.
    this->router->UnRegistKeyBackClickedEvent(this->Back(a));
    this->h.PressBack();
    EXPECT_EQ(this->log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(this->size(), 1u);
}

TYPED_TEST(BackKeyRouters, IdentityIsTargetAndMethod) {
    Screen* a = this->Make("a");
    this->router->RegistKeyBackClickedEvent(this->Back(a));
    this->router->RegistKeyBackClickedEvent(MakeAction(a, &Screen::OnBackOther));
    // Same target, different method: both entries stay, and the later one, OnBackOther, is on top.
    EXPECT_EQ(this->size(), 2u);
    this->h.PressBack();
    EXPECT_EQ(this->log, (std::vector<std::string>{"a.other"}));
}

TYPED_TEST(BackKeyRouters, UnknownNullAndEmptyCasesChangeNothing) {
    Screen* a = this->Make("a");
    Screen* stranger = this->Make("stranger");
    this->h.PressBack();  // empty stack: nothing happens
    // An empty Action is refused on registering, and as an argument to unregister it matches
    // nothing.
    this->router->RegistKeyBackClickedEvent(Action{});
    EXPECT_EQ(this->size(), 0u);
    this->router->RegistKeyBackClickedEvent(this->Back(a));
    this->router->UnRegistKeyBackClickedEvent(this->Back(stranger));
    this->router->UnRegistKeyBackClickedEvent(Action{});
    EXPECT_EQ(this->size(), 1u);
    this->h.PressBack();
    EXPECT_EQ(this->log, (std::vector<std::string>{"a"}));
    this->router->ClearRegistKeyBackClickedEvent();
    this->h.PressBack();
    // The log keeps its one entry from the press before, which shows that a cleared stack runs
    // nothing.
    EXPECT_EQ(this->log.size(), 1u);
}

TYPED_TEST(BackKeyRouters, AnEmptyBodiedCallbackOnTopSwallowsTheKey) {
    Screen* a = this->Make("a");
    int swallowed = 0;
    this->router->RegistKeyBackClickedEvent(this->Back(a));
    // The lambda acts as a screen that blocks the back key: it is the top entry, so the press ends
    // with it and a below is not reached.
    this->router->RegistKeyBackClickedEvent(Action([&swallowed] { ++swallowed; }));
    this->h.PressBack();
    EXPECT_EQ(swallowed, 1);
    EXPECT_TRUE(this->log.empty());
}

TYPED_TEST(BackKeyRouters, ACallbackChangingTheStackEndsThePress) {
    Screen* a = this->Make("a");
    Screen* b = this->Make("b");
    auto* router = this->router;
    // b's callback takes itself out and puts a on top while it runs.
    Action selfRemoving([router, a, b] {
        calls->push_back("b");
        router->UnRegistKeyBackClickedEvent(MakeAction(b, &Screen::OnBackOther));
        router->RegistKeyBackClickedEvent(MakeAction(a, &Screen::OnBack));
    });
    // The stack starts as b's OnBackOther with selfRemoving above it. The first press runs
    // selfRemoving, which unregisters the entry under it and puts a on top; a does not run in that
    // same press, so the log is just "b". The second press finds a on top and adds "a".
    router->RegistKeyBackClickedEvent(MakeAction(b, &Screen::OnBackOther));
    router->RegistKeyBackClickedEvent(selfRemoving);
    this->h.PressBack();
    EXPECT_EQ(this->log, (std::vector<std::string>{"b"}));
    this->h.PressBack();
    EXPECT_EQ(this->log, (std::vector<std::string>{"b", "a"}));
}

TEST(BackKeyRouting, OnePressReachesTheTopOfEachRouter) {
    testing_support::Harness h;
    int game = 0, framework = 0;
    InputManager::Instance()->ClearRegistKeyBackClickedEvent();
    HCInputManager::Instance()->ClearRegistKeyBackClickedEvent();
    // The two routers keep separate stacks: one press raises both counters to 1, and neither
    // router swallows the key for the other.
    InputManager::Instance()->RegistKeyBackClickedEvent(Action([&] { ++game; }));
    HCInputManager::Instance()->RegistKeyBackClickedEvent(Action([&] { ++framework; }));
    h.PressBack();
    EXPECT_EQ(game, 1);
    EXPECT_EQ(framework, 1);
}

// A callback whose target was destroyed is a null entry.
class NullEntries : public ::testing::Test {
protected:
    void SetUp() override { calls = &log; }
    void TearDown() override { calls = nullptr; }
    Screen* Make(const std::string& id) {
        auto* s = h.scene().CreateObject(id)->AddComponent<Screen>();
        s->id = id;
        return s;
    }
    std::vector<std::string> log;
    testing_support::Harness h;
};

TEST_F(NullEntries, GameRouterRunsNothingAndKeepsANullTop) {
    InputManager* router = InputManager::Instance();
    router->ClearRegistKeyBackClickedEvent();
    Screen* below = Make("below");
    Screen* gone = Make("gone");
    router->RegistKeyBackClickedEvent(MakeAction(below, &Screen::OnBack));
    router->RegistKeyBackClickedEvent(MakeAction(gone, &Screen::OnBack));
    // The entry outlives its target: the router still holds two entries, the top one null.
    DestroyImmediate(gone->gameObject());
    h.PressBack();
    // A second press makes sure that the null top was not dropped by the first, which would let
    // below run now.
    h.PressBack();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(router->onKeyBackClickActions().size(), 2u);
}

TEST_F(NullEntries, FrameworkRouterDropsNullTopsAndRunsTheFirstLiveOneInTheSamePress) {
    HCInputManager* router = HCInputManager::Instance();
    router->ClearRegistKeyBackClickedEvent();
    Screen* bottom = Make("bottom");
    Screen* live = Make("live");
    Screen* gone1 = Make("gone1");
    Screen* gone2 = Make("gone2");
    router->RegistKeyBackClickedEvent(MakeAction(bottom, &Screen::OnBack));
    router->RegistKeyBackClickedEvent(MakeAction(live, &Screen::OnBack));
    router->RegistKeyBackClickedEvent(MakeAction(gone1, &Screen::OnBack));
    router->RegistKeyBackClickedEvent(MakeAction(gone2, &Screen::OnBack));
    DestroyImmediate(gone1->gameObject());
    DestroyImmediate(gone2->gameObject());
    // The stack is bottom, live, gone1, gone2. This press drops the two null entries from the top,
    // runs live and stops, leaving bottom and live: size 2.
    h.PressBack();
    EXPECT_EQ(log, (std::vector<std::string>{"live"}));
    EXPECT_EQ(router->onKeyBackClickActions().size(), 2u);
}

}  // namespace
