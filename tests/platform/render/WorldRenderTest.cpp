/*
 * Renders whole scenes through the headless display and checks single pixels at chosen world
 * points. Between them the tests cover the letterbox, the drawing order of overlapping sprites,
 * transforms about the pivot, colour and a display that is closed and opened again. A test opens
 * the display, places sprites, takes a shot and compares colours with some tolerance. Loops over
 * cases reuse one scene, so each pass removes what it added before the next begins.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/render/HeadlessDisplay.h"

using namespace platform;
using namespace render_test;

namespace {

class WorldRender : public HeadlessDisplay {
protected:
    // `at` is a local position: world coordinates without a parent, the parent's own coordinates
    // with one. The renderer is returned so that a test can change its order, flips or colour
    // before the shot.
    SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<const Sprite> sprite, Vec3 at,
                              SceneObject* parent = nullptr) {
        SceneObject* o = parent ? parent->CreateChild(name) : scene().CreateObject(name);
        o->localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        return r;
    }
};

TEST_F(WorldRender, HeadlessScreenshotShowsSpritesInsideTheLetterbox) {
    Open(300, 800);  // taller than the design: bands above and below
    auto red = MakeSprite("red", 150, 150, kRed);
    auto blue = MakeSprite("blue", 150, 150, kBlue);
    ASSERT_TRUE(red && blue);
    AddSprite("Jelly", red, {1, 2, 0});
    SpriteRenderer* floor = AddSprite("Backdrop", blue, {0, 0, 0});
    floor->owner().localScale = {40, 40, 1};  // far larger than the view
    floor->sortingOrder = -1;

    SDL_Surface* shot = Shoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 300);
    EXPECT_EQ(shot->h, 800);
    Rect view = camera().pixelRect();
    EXPECT_NEAR(view.width, 300, 0.5f);
    // The view keeps the 750 to 1334 shape: 300 wide makes it 533.6 high, which leaves bands of
    // 133.2 above and below. Rows 20 and 780, read further down, lie inside them.
    EXPECT_NEAR(view.y, (800 - 300 * 1334.f / 750) / 2, 0.5f);

    EXPECT_TRUE(Near(At(shot, {1, 2}), kRed)) << At(shot, {1, 2});
    // The red square is one unit wide around x = 1, so at x = -1 only the backdrop can show.
    EXPECT_TRUE(Near(At(shot, {-1, 2}), kBlue)) << At(shot, {-1, 2});
    // The backdrop reaches past the viewport but the bands stay clear.
    EXPECT_TRUE(Near(PixelAt(shot, 150, 20), kBlack)) << PixelAt(shot, 150, 20);
    EXPECT_TRUE(Near(PixelAt(shot, 150, 780), kBlack)) << PixelAt(shot, 150, 780);
}

TEST_F(WorldRender, OverlapsDrawBySortingOrderThenDistanceThenHierarchy) {
    Open(375, 667);
    auto red = MakeSprite("red", 150, 150, kRed);
    auto green = MakeSprite("green", 150, 150, kGreen);
    struct Case {
        const char* name;
        int firstOrder;
        float firstZ;
        int secondOrder;
        float secondZ;
        SDL_Color expectedOnTop;
    };
    const Case cases[] = {
        {"higher sorting order wins over hierarchy", 1, 0, 0, 0, kRed},
        {"higher sorting order wins over distance", 1, 5, 0, -5, kRed},
        {"nearer z wins at equal order", 0, -1, 0, 0, kRed},
        {"later in the hierarchy wins at equal order and z", 0, 0, 0, 0, kGreen},
    };
    for (const Case& c : cases) {
        // Both squares cover the same spot, so the middle pixel shows whichever was drawn last.
        // Creating `first` before `second` is what makes the green one later in the hierarchy,
        // which the last case relies on.
        SpriteRenderer* first = AddSprite("First", red, {0, 0, c.firstZ});
        SpriteRenderer* second = AddSprite("Second", green, {0, 0, c.secondZ});
        first->sortingOrder = c.firstOrder;
        second->sortingOrder = c.secondOrder;
        SDL_Surface* shot = Shoot();
        ASSERT_NE(shot, nullptr);
        SDL_Color top = At(shot, {0, 0});
        EXPECT_TRUE(Near(top, c.expectedOnTop)) << c.name << ": " << top;
        // Squares left from one case would still lie over the origin and could decide the next
        // one.
        DestroyImmediate(&first->owner());
        DestroyImmediate(&second->owner());
    }
}

TEST_F(WorldRender, SpritesFollowTheirWorldTransformAboutThePivot) {
    Open(375, 667);
    auto loaded = MakeSprite("red", 150, 150, kRed);  // one world unit square
    ASSERT_TRUE(loaded);
    // A square turned or mirrored about its middle looks the same as before. With the pivot in the
    // lower left corner it covers 0 to 1 on both axes, and each turn or flip moves it into another
    // quadrant.
    auto cornerPivot = std::make_shared<const Sprite>(loaded->texture(), loaded->rect(), Vec2{0, 0});
    struct Case {
        const char* name;
        float parentDegrees;
        Vec3 localPosition;
        float degrees;
        Vec2 scale;
        bool flipX, flipY;
        Vec2 inside;  // world points expected covered and uncovered
        Vec2 outside;
    };
    const Case cases[] = {
        {"plain: up and right of the pivot",
         0,
         {0, 0, 0},
         0,
         {1, 1},
         false,
         false,
         {0.5f, 0.5f},
         {-0.5f, 0.5f}},
        {"turned 90 counterclockwise", 0, {0, 0, 0}, 90, {1, 1}, false, false, {-0.5f, 0.5f}, {0.5f, 0.5f}},
        {"negative x scale mirrors about the pivot",
         0,
         {0, 0, 0},
         0,
         {-1, 1},
         false,
         false,
         {-0.5f, 0.5f},
         {0.5f, 0.5f}},
        {"flipY mirrors about the pivot", 0, {0, 0, 0}, 0, {1, 1}, false, true, {0.5f, -0.5f}, {0.5f, 0.5f}},
        {"scaled twice as wide", 0, {0, 0, 0}, 0, {2, 1}, false, false, {1.5f, 0.5f}, {1.5f, 1.5f}},
        {"child of a turned parent", 90, {1, 0, 0}, 0, {1, 1}, false, false, {-0.5f, 1.5f}, {0.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        SceneObject* parent = scene().CreateObject("Parent");
        parent->localEulerAngles.z = c.parentDegrees;
        // In the last case the parent's quarter turn carries the local position (1, 0) to (0, 1)
        // and turns the square too, so it covers x from -1 to 0 and y from 1 to 2. That holds
        // (-0.5, 1.5) but not (0.5, 1.5).
        SpriteRenderer* r = AddSprite("Jelly", cornerPivot, c.localPosition, parent);
        r->owner().localEulerAngles.z = c.degrees;
        r->owner().localScale = {c.scale.x, c.scale.y, 1};
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        SDL_Surface* shot = Shoot();
        ASSERT_NE(shot, nullptr);
        SDL_Color in = At(shot, c.inside);
        SDL_Color out = At(shot, c.outside);
        EXPECT_TRUE(Near(in, kRed)) << c.name << ": inside " << in;
        EXPECT_TRUE(Near(out, kBlack)) << c.name << ": outside " << out;
        // The child has to go with its parent: the first case's square covers (0.5, 0.5), which
        // the second expects to be black.
        DestroyImmediate(parent);
    }
}

TEST_F(WorldRender, ColourTintsAndFadesTheSprite) {
    Open(375, 667);
    auto white = MakeSprite("white", 150, 150, {255, 255, 255, 255});
    SpriteRenderer* r = AddSprite("Jelly", white, {0, 0, 0});
    r->color = {1, 0, 0, 0.5f};
    SDL_Surface* shot = Shoot();
    ASSERT_NE(shot, nullptr);
    SDL_Color c = At(shot, {0, 0});
    EXPECT_TRUE(Near(c, {128, 0, 0, 255})) << c;  // half red over black
    r->SetEnabled(false);
    shot = Shoot();
    EXPECT_TRUE(Near(At(shot, {0, 0}), kBlack));
}

TEST_F(WorldRender, TexturesSurviveTheDisplayBeingReopened) {
    Open(375, 667);
    // The shot before closing is needed: it puts the texture to use with the first renderer, so
    // that there is something old to go wrong with the second.
    AddSprite("Jelly", MakeSprite("red", 150, 150, kRed), {0, 0, 0});
    EXPECT_TRUE(Near(At(Shoot(), {0, 0}), kRed));
    // A new renderer: the cached texture must be uploaded again, not reused from the old one.
    Display::Close();
    // Only the display is opened anew, at the same size. The scene and its sprite stay as they
    // were, so the last shot depends on the texture alone.
    DisplayOptions options;
    options.headless = true;
    options.width = 375;
    options.height = 667;
    Result<> opened = Display::Open(options);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_TRUE(Near(At(Shoot(), {0, 0}), kRed));
}

}  // namespace
