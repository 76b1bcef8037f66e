/*
 * Steps a physics world through a test harness and checks which trigger callbacks arrive, in what
 * order and after which step, then how shapes scale and what world queries return. Objects that
 * carry a Recorder turn their callbacks into strings in one shared journal, which the fixture
 * points at its own log while a test runs. Tests set up a pair, step, and compare the log through
 * Take, which also empties it, so a comparison sees only what came since the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

// Recorders are made by AddComponent and reach the log of the running test through this pointer.
// It is null outside a TriggerTest, and Note then writes nothing.
std::vector<std::string>* journal = nullptr;

// Writes "object>enter:other" / "object>exit:other" for every trigger callback it receives.
class Recorder : public Behaviour {
    JB_COMPONENT(Recorder)
public:
    // Optional hook that runs inside the callback, after the entry is journaled; the flag is true
    // for an enter and false for an exit.
    std::function<void(Recorder&, Collider&, bool)> react;
    void OnTriggerEnter(Collider& other) override { Note(other, true); }
    void OnTriggerExit(Collider& other) override { Note(other, false); }
    void Note(Collider& other, bool enter) {
        if (journal)
            journal->push_back(owner().name + (enter ? ">enter:" : ">exit:") + other.gameObject()->name);
        if (react) react(*this, other, enter);
    }
};

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal = &log;
        // Without gravity a dynamic body stays where it was put unless a test gives it a velocity,
        // so an overlap lasts until the test ends it.
        h.scene().System<PhysicsWorld>().SetGravity({0, 0});
    }
    // The harness still exists here; a callback delivered while it is destroyed finds no journal
    // and leaves the log alone.
    void TearDown() override { journal = nullptr; }

    // A recorded object with a circle of radius 0.5 and, unless it has no type, its own body.
    SceneObject* Make(const std::string& name, Vec2 at, bool trigger, BodyType type, bool withBody = true) {
        // With withBody false the type is ignored and the collider stands alone.
        SceneObject* o = h.scene().CreateObject(name);
        o->localPosition = at;
        o->AddComponent<Recorder>();
        if (withBody) o->AddComponent<Body2D>(type);
        o->AddComponent<CircleCollider>(0.5f, trigger);
        return o;
    }
    // The log object itself stays in place and only its contents move out, so the journal pointer
    // remains valid.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    // A dynamic trigger "a" resting inside a static solid "b", their enters taken.
    SceneObject* InsideSolid() {
        // The centres are 0.3 apart and the radii add up to 1, so the circles overlap deeply and
        // small movements cannot part them.
        SceneObject* a = Make("a", {0.3f, 0}, true, BodyType::Dynamic);
        Make("b", {0, 0}, false, BodyType::Static);
        h.Step(2);
        EXPECT_EQ(Take(), (std::vector<std::string>{"a>enter:b", "b>enter:a"}));
        return a;
    }

    // Declared before the harness and so destroyed after it.
    std::vector<std::string> log;
    testing_support::Harness h;
};

// One row of the table: what the mover is, what the standing circle is, and whether the pair is
// expected to report.
struct PassCase {
    const char* name;
    BodyType moverType;
    bool moverTrigger;
    BodyType standType;
    bool standTrigger;
    bool reports;
};

// A mover crosses a standing circle at 6 units/s; the pair reports an enter and an exit exactly
// once each, to both sides, or nothing at all.
TEST_F(TriggerTest, PairsReportOnlyWhenATriggerMeetsABodyThatMoves) {
    // The rows that report have a trigger on at least one side and a dynamic body on at least one
    // side. Two solids lack the first, a kinematic trigger against a static shape lacks the
    // second.
    const PassCase cases[] = {
        {"trigger through solid", BodyType::Dynamic, true, BodyType::Static, false, true},
        {"trigger through trigger", BodyType::Dynamic, true, BodyType::Static, true, true},
        {"solid through trigger", BodyType::Dynamic, false, BodyType::Static, true, true},
        {"kinematic trigger through dynamic solid", BodyType::Kinematic, true, BodyType::Dynamic, false,
         true},
        {"solid against solid", BodyType::Dynamic, false, BodyType::Static, false, false},
        {"kinematic trigger through static", BodyType::Kinematic, true, BodyType::Static, false, false},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* mover = Make("m", {-3, 0}, c.moverTrigger, c.moverType);
        SceneObject* stand = Make("s", {0, 0}, c.standTrigger, c.standType);
        mover->GetComponent<Body2D>()->SetVelocity({6, 0});
        // The mover covers 9 units from x = -3. Where nothing stops it, it touches while its
        // centre is between -1 and 1, from about 0.33 s to 0.67 s, so both the enter and the exit
        // fall within the 1.5 s.
        h.StepSeconds(1.5);
        std::vector<std::string> expected;
        if (c.reports) expected = {"m>enter:s", "s>enter:m", "m>exit:s", "s>exit:m"};
        EXPECT_EQ(Take(), expected);
        DestroyImmediate(mover);
        DestroyImmediate(stand);
        // Drops whatever the destruction delivered, so the next case starts with an empty log.
        Take();
    }
}

TEST_F(TriggerTest, ShapesThatNeverMoveNeverTouch) {
    Make("a", {0, 0}, true, BodyType::Static);
    // Centres 0.2 apart with radii of 0.5 overlap by 0.8, so the silence comes from both shapes
    // being static, not from a gap. This one has no body at all and behaves as static too.
    Make("b", {0.2f, 0}, true, BodyType::Static, false);
    h.Step(5);
    EXPECT_TRUE(Take().empty());
}

// An empty expected list means that the pair must survive the action.
struct EndCase {
    const char* name;
    std::function<void(SceneObject* a, testing_support::Harness& h)> act;
    std::vector<std::string> expected;  // what the action and the next three frames deliver
};

// A dynamic trigger "a" rests inside a static solid "b"; each case ends or keeps the pair.
TEST_F(TriggerTest, ExitsFollowWhatEndsAPairAndNothingElse) {
    // When the whole object a is destroyed or deactivated, it hears nothing more and only b
    // records the exit. When just its collider or body changes, a still receives callbacks and
    // both sides record it.
    const EndCase cases[] = {
        {"collider disabled",
         [](SceneObject* a, auto&) { a->GetComponent<CircleCollider>()->SetEnabled(false); },
         {"a>exit:b", "b>exit:a"}},
        {"collider destroyed at once",
         [](SceneObject* a, auto&) { DestroyImmediate(a->GetComponent<CircleCollider>()); },
         {"a>exit:b", "b>exit:a"}},
        {"object destroyed at the end of the frame", [](SceneObject* a, auto&) { Destroy(a); }, {"b>exit:a"}},
        {"object deactivated", [](SceneObject* a, auto&) { a->SetActive(false); }, {"b>exit:a"}},
        {"body no longer simulated",
         [](SceneObject* a, auto&) { a->GetComponent<Body2D>()->SetSimulated(false); },
         {"a>exit:b", "b>exit:a"}},
        {"moved away by code",
         [](SceneObject* a, auto&) {
             // Five units from b is well past the distance of 1 at which the circles part.
             a->localPosition = {5, 0, 0};
         },
         {"a>exit:b", "b>exit:a"}},
        {"filter that leaves the other out",
         [](SceneObject* a, auto&) { a->GetComponent<CircleCollider>()->SetCollisionFilter(2, 2); },
         {"a>exit:b", "b>exit:a"}},
        {"trigger made solid",
         [](SceneObject* a, auto&) { a->GetComponent<CircleCollider>()->SetTrigger(false); },
         {"a>exit:b", "b>exit:a"}},
        {"frozen and released while overlapping",
         [](SceneObject* a, testing_support::Harness& h) {
             // Every type is held for some steps, so a pair dropped and found again at a change
             // would show up as an exit and an enter in the log.
             auto* body = a->GetComponent<Body2D>();
             body->SetBodyType(BodyType::Static);
             h.StepSeconds(0.25);
             body->SetBodyType(BodyType::Dynamic);
             h.Step(3);
             // A kinematic trigger does not start a pair with a static shape, but one that already
             // exists must live through the change.
             body->SetBodyType(BodyType::Kinematic);
             h.Step(3);
             body->SetGravityScale(0.5f);
             // The three steps after this last change are taken by the loop that runs the case.
             body->SetBodyType(BodyType::Dynamic);
         },
         {}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* a = InsideSolid();
        c.act(a, h);
        h.Step(3);
        EXPECT_EQ(Take(), c.expected);
        // The pair count is checked as well as the callbacks: one pair is left when nothing was
        // expected, none otherwise.
        EXPECT_EQ(h.scene().System<PhysicsWorld>().triggerPairCount(), c.expected.empty() ? 1u : 0u);
        DestroyImmediate(h.scene().Find("b"));
        // One case has already destroyed a, so it is looked up by name instead of being used
        // through the old pointer.
        if (h.scene().Find("a")) DestroyImmediate(h.scene().Find("a"));
        Take();
    }
}

// Whatever ended a pair, undoing it starts the pair again: the shapes are looked for anew.
TEST_F(TriggerTest, APairEndedComesBackWhenItsCauseIsUndone) {
    struct Case {
        const char* name;
        // Called with false to end the pair, then with true to restore what InsideSolid had set
        // up.
        std::function<void(SceneObject* a, bool undo)> act;
    };
    const Case cases[] = {
        {"simulated", [](SceneObject* a, bool undo) { a->GetComponent<Body2D>()->SetSimulated(undo); }},
        {"filter",
         [](SceneObject* a, bool undo) {
             // The values 2 and 2 shut b out; 1 and 0xFFFF, Box2D's default category and mask
             // bits, let it in again.
             a->GetComponent<CircleCollider>()->SetCollisionFilter(undo ? 1 : 2, undo ? 0xFFFF : 2);
         }},
        {"collider enabled",
         [](SceneObject* a, bool undo) { a->GetComponent<CircleCollider>()->SetEnabled(undo); }},
        {"moved away",
         [](SceneObject* a, bool undo) {
             // 0.3 is the place where InsideSolid put a, so undoing the move restores the same
             // overlap.
             a->localPosition = {undo ? 0.3f : 50.f, 0, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* a = InsideSolid();
        c.act(a, false);
        h.Step(3);
        EXPECT_EQ(Take(), (std::vector<std::string>{"a>exit:b", "b>exit:a"}));
        c.act(a, true);
        h.Step(3);
        // A collider enabled again joins the world anew, after b.
        std::vector<std::string> back = Take();
        // The two enters may therefore come in either order, and sorting makes one expectation fit
        // all cases.
        std::sort(back.begin(), back.end());
        EXPECT_EQ(back, (std::vector<std::string>{"a>enter:b", "b>enter:a"}));
        DestroyImmediate(a);
        DestroyImmediate(h.scene().Find("b"));
        Take();
    }
}

TEST_F(TriggerTest, AFrozenPileKeepsItsPairsUntilTheShapesReallyPart) {
    // Two dynamic triggers overlap, and b overlaps a box zone by 0.1 (a stays clear of it); both
    // frozen, then pulled apart, then released.
    SceneObject* a = Make("a", {0, 0}, true, BodyType::Dynamic);
    SceneObject* b = Make("b", {0.6f, 0}, true, BodyType::Dynamic);
    SceneObject* zone = h.scene().CreateObject("zone");
    // The zone spans x from 1 to 2. The right edge of b is at 1.1 and that of a at 0.5, so b
    // belongs to two pairs and a to one.
    zone->localPosition = {1.5f, 0, 0};
    zone->AddComponent<Recorder>();
    zone->AddComponent<BoxCollider>(Vec2{1, 1}, true);
    h.Step(2);
    // Two pairs, each reported to both sides, make four entries.
    ASSERT_EQ(Take().size(), 4u);
    for (SceneObject* o : {a, b}) o->GetComponent<Body2D>()->SetBodyType(BodyType::Static);
    h.StepSeconds(0.25);
    EXPECT_TRUE(Take().empty());
    // Moved by code while both are static: the pairs end although Box2D keeps no contact.
    b->localPosition = {3, 0, 0};
    // At x = 3 the left edge of b is at 2.5, clear of the zone's edge at 2 and of a, so both pairs
    // end in this one step.
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a>exit:b", "b>exit:a", "b>exit:zone", "zone>exit:b"}));
    // Static-static never starts touching, even overlapping again.
    b->localPosition = {0.6f, 0, 0};
    h.Step(3);
    EXPECT_TRUE(Take().empty());
    for (SceneObject* o : {a, b}) o->GetComponent<Body2D>()->SetBodyType(BodyType::Dynamic);
    h.Step(3);
    // Both overlaps were there before the release, yet they count as new because their exits had
    // already been delivered.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a>enter:b", "b>enter:a", "b>enter:zone", "zone>enter:b"}));
}

TEST_F(TriggerTest, DeliveryReachesTheColliderObjectAndItsBodyObjectInStableOrder) {
    // A body on "jelly", its trigger on the child "piece"; a standalone static zone tagged "GameEnd"
    // and a second one tagged "Bottom" joined later.
    SceneObject* jelly = h.scene().CreateObject("jelly");
    jelly->AddComponent<Recorder>();
    jelly->AddComponent<Body2D>();
    SceneObject* piece = jelly->CreateChild("piece");
    piece->AddComponent<Recorder>();
    piece->AddComponent<CircleCollider>(0.5f, true);
    std::vector<std::string> tags;
    // Only the piece has this hook, so each enter adds one tag although the jelly journals the
    // same contact too.
    piece->GetComponent<Recorder>()->react = [&](Recorder&, Collider& other, bool enter) {
        if (enter) tags.push_back(other.tag());
    };
    SceneObject* end = h.scene().CreateObject("end");
    end->tag = "GameEnd";
    end->AddComponent<BoxCollider>(Vec2{4, 1}, true);
    end->AddComponent<Recorder>();
    SceneObject* bottom = h.scene().CreateObject("bottom");
    bottom->tag = "Bottom";
    bottom->localPosition = {0.5f, 0, 0};
    bottom->AddComponent<BoxCollider>(Vec2{4, 1}, true);
    h.Step();
    // For a pair, the object holding the collider hears first, then the object holding its body,
    // then the other side. The zone "end" has no separate body object and records once; "bottom"
    // has no Recorder and so adds no line of its own.
    EXPECT_EQ(Take(), (std::vector<std::string>{"piece>enter:end", "jelly>enter:end", "end>enter:piece",
                                                "piece>enter:bottom", "jelly>enter:bottom"}));
    EXPECT_EQ(tags, (std::vector<std::string>{"GameEnd", "Bottom"}));
    // A collider on a child without a body belongs to the body of its ancestor.
    EXPECT_EQ(piece->GetComponent<CircleCollider>()->attachedBody(), jelly->GetComponent<Body2D>());

    // Exits come before enters in one step: the jelly leaves the bottom and meets a barrel.
    SceneObject* barrel = h.scene().CreateObject("barrel");
    barrel->tag = "Barrel";
    barrel->localPosition = {0, 3, 0};
    barrel->AddComponent<CircleCollider>(0.5f, true);
    // Moving the root carries the piece along. It leaves both zones, which reach up to y = 0.5,
    // and lands on the barrel before the same step, so exits and enters are delivered together.
    jelly->localPosition = {0, 3, 0};
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"piece>exit:end", "jelly>exit:end", "end>exit:piece",
                                                "piece>exit:bottom", "jelly>exit:bottom",
                                                "piece>enter:barrel", "jelly>enter:barrel"}));
}

TEST_F(TriggerTest, ChangesAskedForInACallbackTakeEffectAfterTheStep) {
    SceneObject* a = Make("a", {-2, 0}, true, BodyType::Dynamic);
    SceneObject* b = Make("b", {0, 0}, false, BodyType::Dynamic);
    SceneObject* c = Make("c", {0, -3}, true, BodyType::Static);
    // The circles touch when a reaches x = -1, about a sixth of a second in, well inside the half
    // second stepped below.
    a->GetComponent<Body2D>()->SetVelocity({6, 0});
    SceneObject* spawned = nullptr;
    a->GetComponent<Recorder>()->react = [&](Recorder& self, Collider&, bool enter) {
        // The exit that follows when b moves off must not repeat the changes.
        if (!enter) return;
        // Freeze, stop the other body, add a shape and switch a third one off, all at once.
        self.owner().GetComponent<Body2D>()->SetBodyType(BodyType::Static);
        b->GetComponent<Body2D>()->SetVelocity({0, 5});
        spawned = h.scene().CreateObject("spawned");
        spawned->localPosition = self.owner().localPosition;
        spawned->AddComponent<Recorder>();
        spawned->AddComponent<CircleCollider>(0.5f, true);
        c->GetComponent<CircleCollider>()->SetEnabled(false);
    };
    h.StepSeconds(0.5);
    std::vector<std::string> got = Take();
    // Further entries may follow as b leaves a or meets the spawned shape, so only the first two
    // are fixed.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "a>enter:b");
    EXPECT_EQ(got[1], "b>enter:a");
    ASSERT_NE(spawned, nullptr);
    Vec3 frozenAt = a->localPosition;
    h.Step(10);
    EXPECT_EQ(a->GetComponent<Body2D>()->bodyType(), BodyType::Static);
    EXPECT_EQ(a->localPosition, frozenAt);
    EXPECT_GT(b->localPosition.y, 0.5f);  // the velocity set in the callback moved it
    // The shape added in the callback is in the world, the one switched off is gone.
    auto& world = h.scene().System<PhysicsWorld>();
    // The spawned circle was placed on the spot where a froze, so a small circle there lies in
    // both; a is listed first, as it was created first.
    EXPECT_EQ(
        world.OverlapCircle(spawned->position().xy(), 0.1f),
        (std::vector<Collider*>{a->GetComponent<CircleCollider>(), spawned->GetComponent<CircleCollider>()}));
    EXPECT_TRUE(world.OverlapCircle(c->position().xy(), 0.1f).empty());
}

// Shapes follow the scale of their own object and its ancestors, also on a child without a body.
TEST(ColliderScale, ShapesFollowTheScaleOfTheirObjectAndItsAncestors) {
    testing_support::Harness h;
    h.scene().System<PhysicsWorld>().SetGravity({0, 0});
    SceneObject* root = h.scene().CreateObject("root");
    root->AddComponent<Body2D>(BodyType::Dynamic);
    auto* own = root->AddComponent<CircleCollider>(0.5f);
    SceneObject* child = root->CreateChild("child");
    child->localPosition = {2, 0, 0};
    // The child has no body, so this shape hangs on the root's body and needs the scales of both
    // objects.
    auto* onChild = child->AddComponent<CircleCollider>(0.5f, true);
    h.Step();
    EXPECT_NEAR(own->bounds().width, 1, 1e-4);
    EXPECT_NEAR(onChild->bounds().width, 1, 1e-4);
    child->localScale = {2, 2, 1};
    h.Step();
    EXPECT_NEAR(own->bounds().width, 1, 1e-4);
    EXPECT_NEAR(onChild->bounds().width, 2, 1e-4);
    root->localScale = {3, 3, 1};
    h.Step();
    EXPECT_NEAR(own->bounds().width, 3, 1e-4);
    // The diameter of 1 is multiplied by the child's 2 and the root's 3, which gives 6.
    EXPECT_NEAR(onChild->bounds().width, 6, 1e-4);
}

// No step is taken in this test, so queries must see colliders as soon as they are added.
TEST(PhysicsQueries, OverlapAndCastFindCollidersInOrderAndHonourTheFilter) {
    testing_support::Harness h;
    auto& world = h.scene().System<PhysicsWorld>();
    auto make = [&](const char* name, Vec2 at, float r, bool trigger) {
        SceneObject* o = h.scene().CreateObject(name);
        o->localPosition = at;
        o->localScale = {2, 2, 1};  // radius r is in local units
        // Halving the radius cancels the scale of 2: for r = 0.5 the local radius is 0.25 and the
        // world radius 0.5 again.
        return o->AddComponent<CircleCollider>(r / 2, trigger);
    };
    CircleCollider* near = make("near", {2, 0}, 0.5f, false);
    CircleCollider* far = make("far", {6, 0}, 0.5f, true);
    CircleCollider* off = make("off", {4, 3}, 0.5f, false);
    Rect r = near->bounds();
    EXPECT_NEAR(r.x, 1.5f, 1e-5);
    EXPECT_NEAR(r.width, 1.0f, 1e-5);

    // The query circle reaches left to 2.4, just inside near's right edge at 2.5; the next one
    // stops at 2.6 and misses.
    EXPECT_EQ(world.OverlapCircle({2.9f, 0}, 0.5f), (std::vector<Collider*>{near}));
    EXPECT_TRUE(world.OverlapCircle({3.1f, 0}, 0.5f).empty());
    EXPECT_EQ(world.OverlapCircle({4, 0}, 3.f), (std::vector<Collider*>{near, far, off}));

    // The moving circle meets near when its centre is at 2 - 0.5 - 0.25 = 1.25 and touches it at x
    // = 1.5. The circle off is 3 units from the path and is not hit. Hits come nearest first,
    // triggers included unless the filter refuses them.
    auto hits = world.CircleCast({0, 0}, 0.25f, {1, 0}, 10);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_NEAR(hits[0].distance, 1.25f, 0.015f);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 0.015f);
    EXPECT_EQ(hits[1].collider, far);
    auto solidOnly =
        world.CircleCast({0, 0}, 0.25f, {1, 0}, 10, [](const Collider& c) { return !c.isTrigger(); });
    ASSERT_EQ(solidOnly.size(), 1u);
    // Zero length: an overlap test at the origin of the cast.
    EXPECT_TRUE(world.CircleCast({0, 0}, 0.5f, {0, 0}, 0).empty());
    // The cast starts on near's centre, so the hit is reported at distance 0 although the
    // direction has no length.
    auto inside = world.CircleCast({2, 0}, 0.5f, {0, 0}, 0);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].distance, 0.f);
}

}  // namespace
