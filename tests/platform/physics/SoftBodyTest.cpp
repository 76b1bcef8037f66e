#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SpringJoint2D.h"
#include "tests/platform/physics/JellyPile.h"
#include "tests/support/Harness.h"

using namespace platform;
using testing_support::JellyPile;
using testing_support::JellyPileOptions;

namespace {

int events = 0;

// Counts the trigger callbacks of a jelly's pieces.
class EventCounter : public Behaviour {
    JB_COMPONENT(EventCounter)
public:
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

float MaxSpeed(const JellyPile& pile) {
    float m = 0;
    for (SoftBodySprite* s : pile.Jellies()) m = std::max(m, s->centreBody()->velocity().Length());
    return m;
}

TEST(SoftBodyPile, SixtyMixedJelliesSettleInTheBoxWithIntactRings) {
    testing_support::Harness h;
    JellyPile pile(h.scene(), {});
    // A pile this tall still has a jelly tumbling now and then at eight seconds.
    h.StepSeconds(10);
    EXPECT_EQ(pile.Check(0.7f), "");
    EXPECT_LT(MaxSpeed(pile), 1.f);
}

TEST(SoftBodyPile, AJellyGrownInsideThePilePushesItsNeighboursAway) {
    testing_support::Harness h;
    JellyPileOptions options;
    options.count = 24;
    options.minRadius = 0.7f;
    options.maxRadius = 1.1f;
    JellyPile pile(h.scene(), options);
    h.StepSeconds(5);
    // Two touching jellies in the middle of the pile merge: both go, the next size grows at their
    // midpoint from a tenth of its size.
    auto jellies = pile.Jellies();
    Vec2 middle{0, 0};
    for (auto* j : jellies) middle += j->Centre() / static_cast<float>(jellies.size());
    auto nearest = [&](Vec2 p, SoftBodySprite* skip) {
        SoftBodySprite* best = nullptr;
        for (auto* j : jellies)
            if (j != skip && (!best || Vec2::Distance(j->Centre(), p) < Vec2::Distance(best->Centre(), p)))
                best = j;
        return best;
    };
    SoftBodySprite* a = nearest(middle, nullptr);
    SoftBodySprite* b = nearest(a->Centre(), a);
    Vec2 at = (a->Centre() + b->Centre()) / 2;
    DestroyImmediate(&a->owner());
    DestroyImmediate(&b->owner());
    SoftBodySprite* grown = pile.Spawn(1.4f, at, 0.1f);
    auto meanSpoke = [&] {
        float sum = 0;
        for (Vec2 p : grown->RingPoints()) sum += Vec2::Distance(p, grown->Centre());
        return sum / static_cast<float>(grown->pointCount());
    };
    h.Step();
    EXPECT_NEAR(meanSpoke() / grown->CurrentRadius(), 1.f, 0.2f);  // born small, not full size
    for (int i = 1; i <= 30; ++i) {
        float s = 0.1f + 0.9f * static_cast<float>(i) / 30.f;
        grown->owner().localScale = {s, s, 1};
        h.Step();
        EXPECT_NEAR(meanSpoke() / grown->CurrentRadius(), 1.f, 0.3f) << "frame " << i;
    }
    h.StepSeconds(3);

    EXPECT_FLOAT_EQ(grown->CurrentRadius(), 1.4f);
    EXPECT_EQ(pile.Check(0.7f), "");
    std::vector<Vec2> ring = grown->RingPoints();
    for (SoftBodySprite* other : pile.Jellies()) {
        if (other == grown) continue;
        EXPECT_FALSE(JellyPile::RingContains(ring, other->Centre())) << other->owner().name;
        for (Vec2 p : other->RingPoints())
            EXPECT_FALSE(JellyPile::RingContains(ring, p)) << other->owner().name;
    }
}

TEST(SoftBodyPile, FreezingAndReleasingThePileIsNoContactChange) {
    testing_support::Harness h;
    JellyPileOptions options;
    options.count = 30;
    JellyPile pile(h.scene(), options);
    for (SoftBodySprite* j : pile.Jellies())
        for (size_t i = 0; i < j->pointCount(); ++i) j->piece(i)->AddComponent<EventCounter>();
    // Long enough for every pile of this size to come to rest: at five seconds some still have
    // a piece rolling, whose own pairs change whatever the freeze does.
    h.StepSeconds(8);
    auto& world = h.scene().System<PhysicsWorld>();
    size_t pairs = world.triggerPairCount();
    ASSERT_GT(pairs, 50u);

    events = 0;
    for (SoftBodySprite* j : pile.Jellies()) j->centreBody()->SetBodyType(BodyType::Static);
    h.StepSeconds(0.25);
    // Nobody leaves and comes back; a piece still bouncing on the floor may leave as it would anyway.
    EXPECT_LE(events, 2);
    EXPECT_NEAR(static_cast<double>(world.triggerPairCount()), static_cast<double>(pairs), 2);
    for (SoftBodySprite* j : pile.Jellies())
        EXPECT_EQ(j->piece(0)->GetComponent<Body2D>()->bodyType(), BodyType::Static);

    for (SoftBodySprite* j : pile.Jellies()) j->centreBody()->SetBodyType(BodyType::Dynamic);
    h.Step(3);
    // Box2D rebuilds every contact of a retyped body; none of that shows, nor does the pile sag
    // while its contacts are missing (a resting pile changes a pair or two in three steps).
    EXPECT_LT(events, static_cast<int>(pairs / 30));
    h.StepSeconds(1);
    EXPECT_EQ(pile.Check(0.7f), "");
}

float JellyMass(SoftBodySprite& s) {
    float m = s.centreBody()->mass();
    for (size_t i = 0; i < s.pointCount(); ++i) m += s.piece(i)->GetComponent<Body2D>()->mass();
    return m;
}

// A merge's new jelly grows from a tenth of its size among falling ones. Weighing a hundredth of
// itself, it was thrown off faster than what hit it.
TEST(SoftBody, AGrowingJellyWeighsItsFullWeightAndIsNotThrownByAJellyLandingOnIt) {
    for (float speed : {14.f, 17.f}) {
        testing_support::Harness h;
        JellyPileOptions options;
        options.count = 0;
        options.configure = [](SoftBodySprite& s) { s.coreRadius = 0.85f; };
        JellyPile pile(h.scene(), options);
        SoftBodySprite* full = pile.Spawn(0.36f, {-3, 1});
        SoftBodySprite* born = pile.Spawn(0.36f, {0, 3}, 0.1f);
        SoftBodySprite* falling = pile.Spawn(0.6f, {0, 3 + 0.08f + 1.45f * 0.6f});
        h.Step();
        const float weight = JellyMass(*full);
        falling->centreBody()->SetVelocity({0, -speed});
        for (size_t i = 0; i < falling->pointCount(); ++i)
            falling->piece(i)->GetComponent<Body2D>()->SetVelocity({0, -speed});
        float fastest = 0;
        for (int f = 0; f < 20; ++f) {
            float scale = std::min(1.f, born->owner().localScale.x + 0.1f);
            born->owner().localScale = {scale, scale, 1};
            h.Step();
            EXPECT_NEAR(JellyMass(*born), weight, 1e-3f * weight) << "frame " << f;
            for (size_t i = 0; i < born->pointCount(); ++i)
                fastest = std::max(fastest, born->piece(i)->GetComponent<Body2D>()->velocity().Length());
        }
        EXPECT_LT(fastest, 1.2f * speed) << "hit at " << speed;
        EXPECT_GT(born->RingArea() / born->RestRingArea(), 0.8f);
    }
}

TEST(SoftBody, CopiesOfATemplateOrOfALiveJellyGetARingOfTheirOwn) {
    testing_support::Harness h;
    auto proto = SceneObject::CreateTemplate("jelly");
    proto->AddComponent<SoftBodySprite>()->pieceCount = 6;
    SceneObject* one = Instantiate(*proto, h.scene());
    SceneObject* two = Instantiate(*proto, h.scene());
    two->localPosition = {4, 0, 0};
    EXPECT_EQ(proto->childCount(), 0u);
    h.Step();  // springs set up while their ring is made connect before the first step
    auto groupOf = [](SceneObject* o) { return o->GetComponentInChildren<CircleCollider>()->groupIndex(); };
    for (SceneObject* o : {one, two}) {
        auto* soft = o->GetComponent<SoftBodySprite>();
        ASSERT_EQ(soft->pointCount(), 6u);
        EXPECT_NE(soft->centreBody(), nullptr);
        EXPECT_EQ(o->GetComponentsInChildren<SpringJoint2D>().size(), 12u);
        for (auto* j : o->GetComponentsInChildren<SpringJoint2D>()) {
            EXPECT_TRUE(j->isConnected());
            EXPECT_TRUE(j->connectedBody->gameObject()->IsChildOf(o));
        }
        EXPECT_LT(groupOf(o), 0);
        for (auto* c : o->GetComponentsInChildren<CircleCollider>()) EXPECT_EQ(c->groupIndex(), groupOf(o));
    }
    EXPECT_NE(groupOf(one), groupOf(two));

    h.Step(10);
    SceneObject* three = Instantiate(*one, h.scene());
    three->localPosition = {-4, 0, 0};
    DestroyImmediate(one);
    ASSERT_EQ(three->GetComponent<SoftBodySprite>()->pointCount(), 6u);
    EXPECT_EQ(three->childCount(), 6u);
    EXPECT_NE(groupOf(three), groupOf(two));
    for (auto* j : three->GetComponentsInChildren<SpringJoint2D>()) {
        EXPECT_TRUE(j->isConnected());
        EXPECT_TRUE(j->connectedBody->gameObject()->IsChildOf(three));
    }
    // The copy was teleported with its ring: the springs hold it, nothing flies apart.
    h.Step(30);
    auto* soft = three->GetComponent<SoftBodySprite>();
    for (Vec2 p : soft->RingPoints()) EXPECT_NEAR(Vec2::Distance(p, soft->Centre()), 1.f, 0.25f);
}

TEST(SoftBody, AHeldJellyFollowsItsRootAndFallsWhenReleased) {
    testing_support::Harness h;
    SceneObject* floor = h.scene().CreateObject("floor");
    floor->localPosition = {0, -0.5f, 0};
    floor->AddComponent<BoxCollider>(Vec2{20, 1});
    auto proto = SceneObject::CreateTemplate("jelly");
    proto->AddComponent<Body2D>(BodyType::Kinematic);
    proto->AddComponent<SoftBodySprite>();
    SceneObject* jelly = Instantiate(*proto, h.scene());
    jelly->localPosition = {0, 5, 0};
    auto* soft = jelly->GetComponent<SoftBodySprite>();
    // Made kinematic while moving, it keeps its speed; code moving it still carries it round.
    soft->centreBody()->SetVelocity({3, -2});
    for (int i = 1; i <= 20; ++i) {
        jelly->localPosition = {0.1f * static_cast<float>(i), 5, 0};
        h.Step();
    }
    EXPECT_NEAR(soft->RingArea() / soft->RestRingArea(), 1.f, 0.01f);
    EXPECT_NEAR(soft->RingPoints()[0].x - soft->Centre().x, 1.f, 0.01f);
    EXPECT_NEAR(soft->RingPoints()[0].y - soft->Centre().y, 0.f, 0.01f);

    soft->centreBody()->SetBodyType(BodyType::Dynamic);
    soft->centreBody()->SetGravityScale(2);
    h.Step();
    EXPECT_EQ(soft->piece(3)->GetComponent<Body2D>()->bodyType(), BodyType::Dynamic);
    EXPECT_EQ(soft->piece(3)->GetComponent<Body2D>()->gravityScale(), 2.f);
    h.StepSeconds(3);
    // Resting on the floor: the centre is less than a radius plus a piece above it.
    EXPECT_GT(soft->Centre().y, 1.f);
    EXPECT_LT(soft->Centre().y, 1.4f);
    EXPECT_GT(soft->RingArea() / soft->RestRingArea(), 0.85f);
}

}  // namespace
