/*
 * Checks the order and timing of lifecycle hooks by having test behaviours write each call to a
 * shared journal, which is then compared as a list. The harness steps the engine one frame at a
 * time, so a test can clear the journal, step, and see exactly what that frame did. Further tests
 * cover deferred destruction, paths and world transforms, and the loading of scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneLoader.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

// Points at the running fixture's log and is null outside a LifecycleTest, so the behaviours check
// it before they write.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives to the journal as "name.Hook".
class Probe : public Behaviour {
    JB_COMPONENT(Probe)
public:
    explicit Probe(std::string name = "p") : id(std::move(name)) {}
    std::string id;
    Ref<SceneObject> spawnOnUpdate;
    // Without this flag Update would make another child in every frame. The child's own
    // spawnOnUpdate is empty, so it makes none.
    bool spawned = false;
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override {
        Log("Update");
        if (spawnOnUpdate && !spawned) {
            spawned = true;
            SceneObject* child = spawnOnUpdate->CreateChild("late");
            child->AddComponent<Probe>("late");
        }
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Log(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Log(focused ? "Focus" : "Blur"); }
    // The hook is written behind the probe's id, which keeps several probes apart in one journal:
    // "late" and Awake give "late.Awake".
    void Log(const char* hook) {
        if (journal) journal->push_back(id + "." + hook);
    }
};

// Behaviours with one per-frame hook each, journalled like Probe.
class UpdateOnly : public Behaviour {
    JB_COMPONENT(UpdateOnly)
public:
    void Update() override {
        if (journal) journal->push_back("u.Update");
    }
};

class LateOnly : public Behaviour {
    JB_COMPONENT(LateOnly)
public:
    void LateUpdate() override {
        if (journal) journal->push_back("l.LateUpdate");
    }
};

// TearDown detaches the journal before the members are destroyed, so hooks that run while the
// harness shuts down write nothing. log is declared before h and therefore also outlives it.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
    testing_support::Harness h;
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndLateObjectsStartNextFrame) {
    SceneObject* o = h.scene().CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    p->spawnOnUpdate = o;
    // Awake and OnEnable have already run when AddComponent returns; Start waits for the next
    // step.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    log.clear();
    h.Step();
    // The child made in Update awakes at once but starts only in the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "late.Awake",
                                             "late.OnEnable", "p.LateUpdate"}));
    log.clear();
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "p.FixedUpdate", "late.FixedUpdate", "p.Update",
                                             "late.Update", "p.LateUpdate", "late.LateUpdate"}));
}

// Seven calls leave four lines: the first focus and both repeats change nothing and are dropped.
// The probe on the switched-off object gets none of them.
TEST_F(LifecycleTest, ApplicationPauseAndFocusReachLiveBehavioursOnlyOnAChange) {
    h.scene().CreateObject("o")->AddComponent<Probe>();
    SceneObject* off = h.scene().CreateObject("off");
    off->AddComponent<Probe>("off");
    off->SetActive(false);
    log.clear();
    h.engine().SendApplicationFocus(true);  // the window starts focused
    h.engine().SendApplicationFocus(false);
    h.engine().SendApplicationFocus(false);
    h.engine().SendApplicationPause(true);
    h.engine().SendApplicationPause(true);
    h.engine().SendApplicationPause(false);
    h.engine().SendApplicationFocus(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Blur", "p.Pause", "p.Resume", "p.Focus"}));
}

TEST_F(LifecycleTest, DeactivationAndDisableStopUpdatesAndReEnableDoesNotAwakeAgain) {
    SceneObject* parent = h.scene().CreateObject("parent");
    SceneObject* child = parent->CreateChild("child");
    child->AddComponent<Probe>("c");
    h.Step();
    log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // Switching the parent off leaves the child's own flag alone; that is why the child comes back
    // by itself when the parent does.
    EXPECT_TRUE(child->activeSelf());
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
    log.clear();
    parent->SetActive(true);
    h.Step();
    // Coming back brings OnEnable but no second Awake or Start.
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnEnable", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
    log.clear();
    child->GetComponent<Probe>()->SetEnabled(false);
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, EachBehaviourGetsTheHooksItHasOncePerFrameThroughSwitchingOffAndOn) {
    SceneObject* a = h.scene().CreateObject("a");
    a->AddComponent<UpdateOnly>();
    a->AddComponent<LateOnly>();
    h.scene().CreateObject("b")->AddComponent<Probe>();
    // Two frames let the Starts pass, so the journal below holds per-frame hooks only.
    h.Step(2);
    log.clear();
    // Within one hook the order is that of creation: object a comes before b, so u.Update precedes
    // p.Update. UpdateOnly and LateOnly leave no line for hooks they do not override.
    const std::vector<std::string> inOrder{"p.FixedUpdate", "u.Update", "p.Update", "l.LateUpdate",
                                           "p.LateUpdate"};
    h.Step();
    EXPECT_EQ(log, inOrder);
    // Off and on within one frame keeps the place; off for a frame goes to the back, as a newcomer.
    log.clear();
    a->SetActive(false);
    a->SetActive(true);
    h.Step();
    EXPECT_EQ(log, inOrder);
    a->SetActive(false);
    h.Step();
    a->SetActive(true);
    log.clear();
    // Two frames are stepped so that a behaviour listed twice after coming back, or lost after one
    // frame, would show up against the doubled list.
    h.Step(2);
    const std::vector<std::string> back{"p.FixedUpdate", "p.Update", "u.Update", "p.LateUpdate",
                                        "l.LateUpdate"};
    std::vector<std::string> twice = back;
    twice.insert(twice.end(), back.begin(), back.end());
    EXPECT_EQ(log, twice);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    SceneObject* o = h.scene().CreateObject("o");
    o->SetActive(false);
    o->AddComponent<Probe>();
    // Adding a component to an inactive object runs no hook; Awake is put off until the object is
    // first switched on.
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameChildrenFirst) {
    SceneObject* parent = h.scene().CreateObject("parent");
    parent->AddComponent<Probe>("parent");
    SceneObject* child = parent->CreateChild("child");
    child->AddComponent<Probe>("child");
    // The Refs turn false when their objects are gone, so they can be asked after the step, when
    // the raw pointers must no longer be used.
    Ref<SceneObject> parentRef(parent), childRef(child);
    h.Step();
    log.clear();
    Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_TRUE(parent->isDestroying());
    h.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // Only the last four lines are compared, as other hooks of that frame may come before them.
    // The child is taken down completely before its parent's OnDisable.
    std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy", "parent.OnDisable",
                                              "parent.OnDestroy"}));
    EXPECT_EQ(h.scene().rootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyImmediateAndDoubleDestroyAreSafe) {
    SceneObject* o = h.scene().CreateObject("o");
    o->AddComponent<Probe>();
    Ref<SceneObject> ref(o);
    Destroy(o);
    Destroy(o);
    // DestroyImmediate acts at once even though two destroys are already queued for the same
    // object. OnDestroy must still run exactly once, however often the object was doomed.
    DestroyImmediate(o);
    EXPECT_FALSE(ref);
    h.Step();  // the queued destroys find nothing left
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.OnDestroy"), 1);
}

TEST_F(LifecycleTest, FindByPathAndWorldTransforms) {
    SceneObject* a = h.scene().CreateObject("a");
    SceneObject* b = a->CreateChild("b");
    SceneObject* c = b->CreateChild("c");
    EXPECT_EQ(a->Find("b/c"), c);
    EXPECT_EQ(h.scene().Find("a/b/c"), c);
    EXPECT_EQ(a->Find("b/x"), nullptr);
    a->localPosition = {1, 2, 0};
    a->localEulerAngles.z = 90;
    a->localScale = {2, 2, 1};
    c->localPosition = {1, 0, 0};
    // Worked from the inside out: c sits at (1, 0) in b, which adds nothing; a scales that to (2,
    // 0), turns it by 90 degrees to (0, 2) and moves it by (1, 2), giving (1, 4).
    Vec3 p = c->position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    c->SetPosition({5, 5, 0});
    EXPECT_NEAR(c->position().x, 5, 1e-5);
    EXPECT_NEAR(c->position().y, 5, 1e-5);
    // Leaving the parent keeps the place and size in the world: the local position becomes the
    // world position of 5, and the local scale has to take over the factor 2 that came from a.
    c->SetParent(nullptr);
    EXPECT_NEAR(c->localPosition.x, 5, 1e-5);
    EXPECT_NEAR(c->lossyScale().x, 2, 1e-5);
}

// An asynchronous load runs in two stages: the scene is built, then activated. While
// allowSceneActivation is false the operation waits at progress 0.9 with isDone false, however
// many frames pass. Once it is allowed, the next step finishes the load.
TEST(SceneLoading, AsyncLoadReportsProgressHoldsActivationAndReplacesTheScene) {
    testing_support::Harness h;
    int built = 0;
    SceneLoader::Register("Next", [&](Scene& s) {
        ++built;
        s.CreateObject("fromNext");
    });
    SceneObject* keeper = h.scene().CreateObject("keeper");
    SceneLoader::DontDestroyOnLoad(keeper);
    h.scene().CreateObject("doomed");
    auto op = SceneLoader::LoadAsync("Next");
    // Set before the first step, since the load could otherwise finish within it.
    op->allowSceneActivation = false;
    h.Step();
    EXPECT_EQ(built, 1);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    h.Step();
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    h.Step();
    ASSERT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    // The new scene replaces the harness's own, so h.scene() is not used from here on. keeper
    // survives because DontDestroyOnLoad gave it to the engine's persistent scene.
    EXPECT_EQ(SceneLoader::GetSceneByName("Harness"), nullptr);
    EXPECT_NE(op->scene->Find("fromNext"), nullptr);
    EXPECT_EQ(h.engine().persistentScene().Find("keeper"), keeper);
    EXPECT_TRUE(keeper->activeInHierarchy());

    // An unknown name still yields an operation, which ends as done and failed, so code waiting
    // for isDone is not left hanging.
    auto missing = SceneLoader::LoadAsync("NoSuchScene");
    h.Step();
    EXPECT_TRUE(missing->isDone);
    EXPECT_TRUE(missing->failed);
}

}  // namespace
