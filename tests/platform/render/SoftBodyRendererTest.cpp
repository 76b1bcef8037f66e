#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/SceneObject.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SoftBodySprite.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SoftBodyRenderer.h"
#include "tests/platform/render/HeadlessDisplay.h"

using namespace platform;
using namespace render_test;

namespace {

// A jelly skin: a disc filling the image, `core` inside 0.8 of its radius, green outside that.
std::function<SDL_Color(float, float)> Skin(SDL_Color core) {
    return [core](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        return r < 0.8f ? core : r < 1 ? kGreen : SDL_Color{0, 0, 0, 0};
    };
}

class SoftBodyRendererTest : public HeadlessDisplay {
protected:
    void SetUp() override {
        Open(750, 1334);
        SceneObject* floor = scene().CreateObject("Floor");
        floor->localPosition = {0, -3, 0};
        floor->AddComponent<BoxCollider>(Vec2{10, 1});
        jelly_ = scene().CreateObject("Jelly");
        body_ = jelly_->AddComponent<SoftBodySprite>();
        body_->radius = 1;
        body_->pieceRadius = 0.4f;                                  // outline 1.4 units out
        body_->SetSprite(MakeSprite("red", 600, 600, Skin(kRed)));  // 4 units: the size does not matter
        jelly_->AddComponent<SoftBodyRenderer>();
    }

    // The skin's edge lies on the pieces' outer edges: its green band just inside each piece's
    // edge, nothing just past it, its core at the centre.
    void ExpectRimOnThePieces(SDL_Surface* shot, SDL_Color core) {
        Vec2 c = body_->Centre();
        float edge = body_->pieceRadius * body_->CurrentRadius();
        auto ring = body_->RingPoints();
        ASSERT_EQ(ring.size(), 8u);
        for (size_t i = 0; i < ring.size(); ++i) {
            Vec2 out = ring[i] - c;
            out = out / out.Length();
            SDL_Color in = At(shot, ring[i] + out * (edge - 0.15f)),
                      past = At(shot, ring[i] + out * (edge + 0.15f));
            EXPECT_TRUE(Near(in, kGreen)) << "piece " << i << ": " << in;
            EXPECT_TRUE(Near(past, kBlack)) << "piece " << i << ": " << past;
        }
        EXPECT_TRUE(Near(At(shot, c), core)) << At(shot, c);
    }

    SceneObject* jelly_ = nullptr;
    SoftBodySprite* body_ = nullptr;
};

TEST_F(SoftBodyRendererTest, MeshFollowsTheRingAndChangesSkin) {
    harness().Step();
    SDL_Surface* shot = Shoot();
    ASSERT_NE(shot, nullptr);
    ExpectRimOnThePieces(shot, kRed);

    // Dropped on the floor it squashes; the picture goes with the ring.
    harness().StepSeconds(1.5);
    shot = Shoot();
    float area = body_->RingArea(), rest = body_->RestRingArea();
    EXPECT_LT(body_->Centre().y, -1);
    EXPECT_LT(area, rest * 0.999f) << "the pile should deform the ring";
    ExpectRimOnThePieces(shot, kRed);

    body_->SetSprite(MakeSprite("blue", 300, 300, Skin(kBlue)));
    body_->ForceRebuild();
    shot = Shoot();
    ExpectRimOnThePieces(shot, kBlue);

    // Grown to twice the size over half a second, as the merge growth scales the root.
    for (int frame = 1; frame <= 30; ++frame) {
        float s = 1 + static_cast<float>(frame) / 30;
        jelly_->localScale = {s, s, 1};
        harness().Step();
    }
    harness().StepSeconds(1);
    EXPECT_FLOAT_EQ(body_->CurrentRadius(), 2.f);
    shot = Shoot();
    ExpectRimOnThePieces(shot, kBlue);
}

}  // namespace
