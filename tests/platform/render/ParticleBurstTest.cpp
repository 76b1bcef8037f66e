/*
 * Checks a particle burst by the pixels it leaves on screen: a headless display renders the scene,
 * and the tests look for red where the arithmetic of motion and fading puts a spark. SetUp
 * prepares one burst with plain settings, and each test sets speed and gravity before Play and
 * then steps frames by hand. A shot counts as a frame too, so 29 steps and a shot make 30.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "tests/platform/render/HeadlessDisplay.h"

using namespace platform;
using namespace render_test;

namespace {

class ParticleBurstTest : public HeadlessDisplay {
protected:
    void SetUp() override {
        Open(750, 1334);
        burst_ = scene().CreateObject("Burst")->AddComponent<ParticleBurst>();
        burst_->sprite = MakeSprite("spark", 15, 15, kRed);  // a tenth of a unit
        // Constant size and no fading keep a spark plain red, so a colour match can find it.
        burst_->startSize = burst_->endSize = 1;
        burst_->fadeOut = false;
        burst_->lifetime = 1;
    }

    ParticleBurst* burst_ = nullptr;
};

TEST_F(ParticleBurstTest, SparksFlyOutEvenlyAndVanishAfterTheirLifetime) {
    Random::Seed(7);
    burst_->count = 4;
    burst_->minSpeed = burst_->maxSpeed = 2;
    burst_->gravity = 0;
    burst_->owner().localPosition = {1, -1, 0};
    burst_->Play();
    burst_->owner().localPosition = {-3, 3, 0};  // particles do not follow the object
    harness().Step(29);
    SDL_Surface* shot = Shoot();  // 30 frames: half a second, one unit out
    ASSERT_NE(shot, nullptr);
    int runs = 0;
    bool inside = Near(At(shot, {2, -1}), kRed);
    bool wasRed = inside;
    // A spark 0.1 units wide spans about 6 degrees of this unit circle, so one-degree steps cannot
    // jump over it.
    for (int degree = 1; degree <= 360; ++degree) {
        float r = static_cast<float>(degree) * kDegToRad;
        bool red = Near(At(shot, {1 + std::cos(r), -1 + std::sin(r)}), kRed);
        if (red && !wasRed) ++runs;
        wasRed = red;
    }
    if (inside && wasRed) --runs;  // a spark across 0 degrees was counted at both ends
    if (inside && !wasRed) ++runs;
    EXPECT_EQ(runs, 4);
    EXPECT_TRUE(Near(At(shot, {1, -1}), kBlack));

    EXPECT_TRUE(burst_->isPlaying());
    harness().Step(30);
    EXPECT_FALSE(burst_->isPlaying());
    EXPECT_EQ(burst_->particleCount(), 0u);
}

TEST_F(ParticleBurstTest, GravityPullsSparksDownAndTheyFade) {
    burst_->count = 1;
    burst_->minSpeed = burst_->maxSpeed = 0;
    // From rest that is 0.5 * 2 * 0.5 * 0.5 = 0.25 units in half a second, enough to leave the
    // origin black.
    burst_->gravity = 2;
    burst_->fadeOut = true;
    burst_->Play();
    harness().Step(29);
    SDL_Surface* shot = Shoot();  // half a second: about a quarter unit down, half faded
    ASSERT_NE(shot, nullptr);
    SDL_Color c = At(shot, {0, -0.25f});
    EXPECT_TRUE(Near(c, {128, 0, 0, 255}, 12)) << c;
    EXPECT_TRUE(Near(At(shot, {0, 0}), kBlack));
    burst_->owner().SetActive(false);
    EXPECT_FALSE(burst_->isPlaying());
}

}  // namespace
