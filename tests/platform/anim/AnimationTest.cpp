/*
 * Tests Animation by playing small clips on scene objects and checking the animated values after a
 * known number of frames. A harness step is 1/60 s, so 30 steps make half a second, and the
 * expected numbers follow from that. AddAnimation records the name of each clip that ends in ends,
 * which the tests read to see that an end is reported once, or not at all for a loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    testing_support::Harness harness;
    std::vector<std::string> ends;

    // The handler captures the fixture, so animations added in one test write to the same list in
    // the order they end.
    Animation* AddAnimation(SceneObject* o) {
        auto* a = o->AddComponent<Animation>();
        a->onEnd += [this](const std::string& name) { ends.push_back(name); };
        return a;
    }
};

TEST_F(AnimationTest, OnceClipEndsExactlyOnceOnItsLastFrame) {
    SceneObject* o = harness.scene().CreateObject("Popup");
    Animation* anim = AddAnimation(o);
    // An empty path means the object that carries the Animation. The clip moves it 100 units in
    // 0.5 s, which is 30 frames.
    anim->AddClip(AnimationClip("Open").Position("", 0, {0, 0, 0}).Position("", 0.5f, {100, 0, 0}));
    ASSERT_TRUE(anim->Play("Open"));

    harness.Step(29);
    EXPECT_TRUE(anim->IsPlaying("Open"));
    // 29 of 30 frames are done, so x is 100 * 29 / 30, about 96.67.
    EXPECT_NEAR(o->localPosition.x, 100 * 29 / 30.f, 1e-3f);
    EXPECT_TRUE(ends.empty());
    harness.Step();
    // Compared exactly: the last frame must land on the final key and not merely close to it.
    EXPECT_EQ(o->localPosition.x, 100);
    EXPECT_EQ(ends, std::vector<std::string>{"Open"});
    EXPECT_FALSE(anim->IsPlaying());
    harness.Step(60);
    EXPECT_EQ(ends.size(), 1u);

    anim->Play("Open");  // again from the start
    // No step lies between, so Play itself has to put the first key in place.
    EXPECT_EQ(o->localPosition.x, 0);
    harness.Step(30);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_FALSE(anim->Play("Missing"));
}

TEST_F(AnimationTest, LoopWrapsAndNeverEnds) {
    SceneObject* o = harness.scene().CreateObject("Hand");
    Animation* anim = AddAnimation(o);
    // The object was already active when the component was added, so it is switched off and on
    // below to start this clip.
    anim->clip = "Point";
    anim->AddClip(AnimationClip("Point", AnimationClip::WrapMode::Loop)
                      .Scale("", 0, {1, 1, 1})
                      .Scale("", 0.5f, {2, 2, 1}));
    o->SetActive(false);
    o->SetActive(true);  // plays its clip when it becomes active
    harness.Step(45);    // one and a half turns
    EXPECT_TRUE(anim->IsPlaying("Point"));
    // 45 frames are 0.75 s. In a clip of 0.5 s that wraps to 0.25 s, halfway from scale 1 to 2.
    EXPECT_NEAR(o->localScale.x, 1.5f, 1e-3f);
    harness.Step(300);
    EXPECT_TRUE(ends.empty());
}

TEST_F(AnimationTest, AlphaGoesToTheGroupElseGraphicsElseSprite) {
    SceneObject* root = harness.scene().CreateObject("Root");
    SceneObject* grouped = root->CreateChild("Grouped");
    auto* group = grouped->AddComponent<CanvasGroup>();
    auto* groupedImage = grouped->AddComponent<Image>();
    SceneObject* label = root->CreateChild("Label");
    auto* image = label->AddComponent<Image>();
    auto* text = label->AddComponent<Text>();
    SceneObject* sprite = root->CreateChild("Sprite");
    auto* renderer = sprite->AddComponent<SpriteRenderer>();

    Animation* anim = AddAnimation(root);
    AnimationClip fade("Fade");
    // Each path fades from 1 to 0 in one second, so after 15 frames, 0.25 s, the alpha is 0.75.
    for (const char* path : {"Grouped", "Label", "Sprite"}) fade.Alpha(path, 0, 1).Alpha(path, 1, 0);
    anim->AddClip(fade);
    anim->Play("Fade");
    harness.Step(15);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-3f);
    EXPECT_EQ(groupedImage->color.a, 1);  // the group carries it
    EXPECT_NEAR(image->color.a, 0.75f, 1e-3f);
    EXPECT_NEAR(text->color.a, 0.75f, 1e-3f);
    EXPECT_NEAR(renderer->color.a, 0.75f, 1e-3f);
}

TEST_F(AnimationTest, ActiveKeysStepAndAClipMayHideItsOwnObject) {
    SceneObject* popup = harness.scene().CreateObject("Popup");
    SceneObject* badge = popup->CreateChild("Panel")->CreateChild("Badge");
    Animation* anim = AddAnimation(popup);
    anim->AddClip(AnimationClip("Close")
                      .Active("Panel/Badge", 0, false)
                      .Active("Panel/Badge", 0.2f, true)
                      .Active("", 0, true)
                      .Active("", 0.5f, false));
    anim->Play("Close");
    // The key at time 0 takes effect in Play, before any frame has passed.
    EXPECT_FALSE(badge->activeSelf());
    // 11 frames are about 0.183 s. An active key is held until the next one, so the badge is still
    // hidden.
    harness.Step(11);
    EXPECT_FALSE(badge->activeSelf());
    harness.Step(1);  // 0.2 s
    EXPECT_TRUE(badge->activeSelf());
    // 12 + 18 = 30 frames, 0.5 s. The last key switches off the object that carries the animation,
    // and the end must still be reported.
    harness.Step(18);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(ends, std::vector<std::string>{"Close"});
}

TEST_F(AnimationTest, GameTimeStopsWithTheTimeScaleUnlessUnscaled) {
    SceneObject* world = harness.scene().CreateObject("World");
    SceneObject* menu = harness.scene().CreateObject("Menu");
    Animation* worldAnim = AddAnimation(world);
    Animation* menuAnim = AddAnimation(menu);
    menuAnim->useUnscaledTime = true;
    for (Animation* a : {worldAnim, menuAnim}) {
        a->AddClip(AnimationClip("Move").Position("", 0, {0, 0, 0}).Position("", 1, {60, 0, 0}));
        a->Play("Move");
    }
    // With game time stopped, the menu still covers 0.5 s of its one-second clip, 30 of 60 units.
    Time::SetTimeScale(0);
    harness.Step(30);
    EXPECT_EQ(world->localPosition.x, 0);
    EXPECT_NEAR(menu->localPosition.x, 30, 1e-3f);
}

}  // namespace
