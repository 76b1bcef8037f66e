#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/physics/Body2D.h"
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
    h.StepSeconds(8);
    EXPECT_EQ(pile.Check(0.7f), "");
    EXPECT_LT(MaxSpeed(pile), 1.f);
    RecordProperty("minArea", std::to_string(pile.MinAreaRatio()));
    RecordProperty("meanArea", std::to_string(pile.MeanAreaRatio()));
    std::printf("min area %.3f mean %.3f\n", pile.MinAreaRatio(), pile.MeanAreaRatio());
}

}  // namespace
