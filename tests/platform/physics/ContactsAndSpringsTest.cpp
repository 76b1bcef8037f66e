#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SpringJoint2D.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

SceneObject* Ball(Scene& scene, Vec2 at, float radius, BodyType type = BodyType::Dynamic) {
    SceneObject* o = scene.CreateObject("ball");
    o->localPosition = at;
    o->AddComponent<Body2D>(type);
    o->AddComponent<CircleCollider>(radius);
    return o;
}

SceneObject* Floor(Scene& scene) {
    SceneObject* o = scene.CreateObject("floor");
    o->localPosition = {0, -0.5f};
    o->AddComponent<BoxCollider>(Vec2{40, 1});
    return o;
}

// A ball on a spring from a fixed anchor at the origin, without gravity.
struct Tether {
    testing_support::Harness h;
    SceneObject* anchor;
    SceneObject* ball;
    SpringJoint2D* spring;

    Tether(float start, float rest, float min, float max) {
        h.scene().System<PhysicsWorld>().SetGravity({0, 0});
        anchor = Ball(h.scene(), {0, 0}, 0.1f, BodyType::Static);
        ball = Ball(h.scene(), {start, 0}, 0.2f);
        spring = ball->AddComponent<SpringJoint2D>();
        spring->connectedBody = anchor->GetComponent<Body2D>();
        spring->SetDistance(rest, min, max);
        spring->SetSpring(4, 0.5f);
    }
    float distance() const { return ball->position().xy().Length(); }
};

TEST(Springs, SettleAtTheirRestLengthAndNeverLeaveTheirLimits) {
    struct Case {
        const char* name;
        float start, rest, min, max;
        bool heldFirst = false;  // made while its body is held still, then let go
    };
    const Case cases[] = {
        {"stretched", 2.5f, 2, 1, 3},      {"squeezed", 1.5f, 2, 1, 3},
        {"past its maximum", 4, 2, 1, 3},  {"under its minimum", 0.5f, 2, 1, 3},
        {"without limits", 3.5f, 2, 0, 0}, {"made while held still", 2.5f, 2, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tether t(c.start, c.rest, c.min, c.max);
        if (c.heldFirst) {
            t.ball->GetComponent<Body2D>()->SetBodyType(BodyType::Static);
            t.h.Step();
            t.ball->GetComponent<Body2D>()->SetBodyType(BodyType::Dynamic);
        }
        t.h.Step(2);
        if (c.max > 0) {
            EXPECT_LE(t.distance(), c.max * 1.01f);
            EXPECT_GE(t.distance(), c.min * 0.99f);
        }
        float extreme = 0;
        for (int i = 0; i < 60; ++i) {
            t.h.Step();
            extreme = std::max(extreme, std::fabs(t.distance() - c.rest));
            if (c.max > 0) {
                EXPECT_LE(t.distance(), c.max * 1.01f);
            }
        }
        EXPECT_GT(extreme, 0.05f);  // it springs, it is no rod
        t.h.StepSeconds(3);
        EXPECT_NEAR(t.distance(), c.rest, 0.01f);
        EXPECT_LT(t.ball->GetComponent<Body2D>()->velocity().Length(), 0.01f);
    }
}

TEST(Springs, LetGoWhileABodyIsAwayAndHoldAgainWhenItReturns) {
    Tether t(2.5f, 2, 1, 3);
    t.h.Step();
    ASSERT_TRUE(t.spring->isConnected());
    t.anchor->SetActive(false);
    EXPECT_FALSE(t.spring->isConnected());
    t.ball->GetComponent<Body2D>()->SetVelocity({5, 0});
    t.h.StepSeconds(1);
    EXPECT_GT(t.distance(), 5);  // nothing holds it

    t.ball->localPosition = {2.5f, 0};
    t.ball->GetComponent<Body2D>()->SetVelocity({0, 0});
    t.anchor->SetActive(true);
    t.h.Step();
    EXPECT_TRUE(t.spring->isConnected());
    t.h.StepSeconds(3);
    EXPECT_NEAR(t.distance(), 2, 0.01f);
}

// The spring holds the body by its origin, which is not where its mass is: the origin stays at the
// rest length while the body, its mass off the spring's line, turns about it.
TEST(Springs, HoldABodyByItsOriginWhenItsMassSitsOffIt) {
    testing_support::Harness h;
    h.scene().System<PhysicsWorld>().SetGravity({0, 0});
    SceneObject* anchor = Ball(h.scene(), {0, 0}, 0.1f, BodyType::Static);
    SceneObject* body = h.scene().CreateObject("lopsided");
    body->localPosition = {2.5f, 0.5f};
    body->AddComponent<Body2D>();
    SceneObject* weight = body->CreateChild("weight");
    weight->localPosition = {0, 1};
    weight->AddComponent<CircleCollider>(0.3f);
    auto* spring = body->AddComponent<SpringJoint2D>();
    spring->connectedBody = anchor->GetComponent<Body2D>();
    spring->SetDistance(2, 1, 3);
    spring->SetSpring(4, 0.5f);
    h.StepSeconds(1);
    float nearest = 3, farthest = 0;
    for (int i = 0; i < 20; ++i) {
        h.StepSeconds(0.5);
        EXPECT_NEAR(body->position().xy().Length(), 2, 0.01f);
        nearest = std::min(nearest, weight->position().xy().Length());
        farthest = std::max(farthest, weight->position().xy().Length());
    }
    EXPECT_LT(nearest, 2.f);
    EXPECT_GT(farthest, 2.8f);
}

// A ring squeezed against a wall pulls its pieces toward the wall through their springs' limits; the
// wall has the last word, so no piece ends a step wholly inside it.
TEST(Contacts, AWallHoldsAPieceThatASpringsLimitPullsIntoIt) {
    testing_support::Harness h;
    h.scene().System<PhysicsWorld>().SetGravity({0, 0});
    SceneObject* wall = h.scene().CreateObject("wall");
    wall->localPosition = {-0.5f, 0};
    wall->AddComponent<BoxCollider>(Vec2{1, 4});
    SceneObject* anchor = Ball(h.scene(), {-3, 0}, 0.1f, BodyType::Static);
    const float radius = 0.15f;
    SceneObject* piece = Ball(h.scene(), {radius, 0}, radius);
    piece->GetComponent<Body2D>()->SetFreezeRotation(true);
    auto* spring = piece->AddComponent<SpringJoint2D>();
    spring->connectedBody = anchor->GetComponent<Body2D>();
    spring->SetDistance(2.8f, 2.7f, 2.8f);  // the limit lies 0.2 inside the wall's face at x = 0
    spring->SetSpring(4, 0.5f);
    for (int i = 0; i < 120; ++i) {
        h.Step();
        EXPECT_GT(piece->position().x, -radius) << "frame " << i;
    }
}

TEST(Contacts, ATiltedBoxFallsOntoACornerAndComesToRestFlat) {
    testing_support::Harness h;
    Floor(h.scene());
    SceneObject* box = h.scene().CreateObject("box");
    box->localPosition = {0, 2};
    box->localEulerAngles = {0, 0, 30};
    auto* body = box->AddComponent<Body2D>();
    box->AddComponent<BoxCollider>(Vec2{1, 1});
    h.StepSeconds(4);
    float angle = std::fmod(std::fabs(box->rotation()), 90.f);
    EXPECT_LT(std::min(angle, 90 - angle), 1.f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);  // resting on the floor, not in it
    EXPECT_LT(body->velocity().Length(), 0.01f);
}

TEST(Contacts, FrictionStopsASlidingBallAtTheRateItsCoefficientGives) {
    testing_support::Harness h;
    Floor(h.scene());
    SceneObject* ball = Ball(h.scene(), {0, 0.5f}, 0.5f);
    auto* body = ball->GetComponent<Body2D>();
    body->SetFreezeRotation(true);
    h.StepSeconds(0.5);
    body->SetVelocity({4, 0});
    h.StepSeconds(0.5);
    // Both colliders have friction 0.4: the ball loses 0.4 g each second.
    EXPECT_NEAR(body->velocity().x, 4 - 0.4f * 9.81f * 0.5f, 0.1f);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    h.StepSeconds(1);
    EXPECT_LT(std::fabs(body->velocity().x), 0.01f);
}

TEST(Contacts, AFastSmallPieceStopsAtTheSurfaceItMeetsInsteadOfEnteringIt) {
    // A small jelly's piece moves further in a step than its own width: it must never end a step
    // deep in the floor or a wall, whatever part of a step it arrives in.
    struct Case {
        const char* name;
        Vec2 direction;
        float speed;
    };
    const Case cases[] = {
        {"onto the floor at a drop's speed", {0, -1}, 17},
        {"onto the floor, faster", {0, -1}, 30},
        {"into a wall", {1, 0}, 17},
    };
    const float radius = 0.115f;
    for (const Case& c : cases)
        for (int phase = 0; phase < 8; ++phase) {
            SCOPED_TRACE(std::string(c.name) + ", phase " + std::to_string(phase));
            testing_support::Harness h;
            h.scene().System<PhysicsWorld>().SetGravity(c.direction * 9.81f);
            // The floor's or the wall's face is 2 units ahead of the origin.
            SceneObject* wall = h.scene().CreateObject("wall");
            wall->localPosition = c.direction * 2.5f;
            wall->AddComponent<BoxCollider>(c.direction.y != 0 ? Vec2{40, 1} : Vec2{1, 40});
            const float start = 0.3f + phase * c.speed / 60 / 8;
            SceneObject* ball = Ball(h.scene(), c.direction * -start, radius);
            ball->GetComponent<Body2D>()->SetVelocity(c.direction * c.speed);
            float deepest = -1;
            for (int i = 0; i < 30; ++i) {
                h.Step();
                const float ahead =
                    ball->position().xy().x * c.direction.x + ball->position().xy().y * c.direction.y;
                deepest = std::max(deepest, ahead + radius - 2);
            }
            EXPECT_LT(deepest, 0.02f);
            EXPECT_GT(deepest, -0.02f);  // and it got there
        }
}

TEST(Contacts, AFrozenBodyHoldsWhatFallsOnItAndAKinematicOnePushesAtItsOwnSpeed) {
    testing_support::Harness h;
    SceneObject* shelf = h.scene().CreateObject("shelf");
    shelf->localPosition = {0, 2};
    auto* shelfBody = shelf->AddComponent<Body2D>();
    shelf->AddComponent<BoxCollider>(Vec2{3, 0.5f});
    h.Step();
    shelfBody->SetBodyType(BodyType::Static);  // frozen in mid-air
    const float frozenAt = shelf->position().y;
    SceneObject* ball = Ball(h.scene(), {0.5f, 4}, 0.3f);
    h.StepSeconds(2);
    EXPECT_EQ(shelf->position().y, frozenAt);
    EXPECT_EQ(shelfBody->velocity().Length(), 0);
    EXPECT_NEAR(ball->position().y, frozenAt + 0.25f + 0.3f, 0.02f);  // resting on it

    // Moving as a kinematic body, it carries the ball up and keeps its speed.
    shelfBody->SetBodyType(BodyType::Kinematic);
    shelfBody->SetVelocity({0, 1});
    h.StepSeconds(1);
    EXPECT_NEAR(shelf->position().y, frozenAt + 1, 0.02f);
    EXPECT_NEAR(shelfBody->velocity().y, 1, 1e-4f);
    EXPECT_NEAR(ball->position().y, shelf->position().y + 0.25f + 0.3f, 0.02f);

    shelfBody->SetBodyType(BodyType::Dynamic);
    const float thawedAt = shelf->position().y;
    h.StepSeconds(0.5);
    EXPECT_LT(shelf->position().y, thawedAt - 0.5f);  // falls again
}

}  // namespace
