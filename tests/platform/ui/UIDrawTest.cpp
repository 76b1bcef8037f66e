/*
 * Draws small scenes without a window and checks the colour of chosen output pixels. The fixture
 * opens the display and offers helpers for canvases, images and sampling; a test changes a
 * component, takes a new shot and looks at points given as fractions of an element's rectangle.
 * Canvas units, screen pixels and surface rows differ in scale and direction, and At hides this
 * from the tests. Where nothing is drawn the background is black, so black stands for "not drawn".
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/render/HeadlessDisplay.h"

using namespace platform;
using render_test::Near;

namespace {

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};

// A 300 x 534 screen under a 750 x 1334 canvas scaler: 0.4 pixels per canvas unit.
class UIDraw : public render_test::HeadlessDisplay {
protected:
    // 300 / 750 = 0.4. Other sizes would change the pixel width expected below, and At and the
    // text test both repeat the height 534.
    void SetUp() override { Open(300, 534); }

    Canvas* AddCanvas(int sortingOrder = 0) {
        SceneObject* o = scene().CreateObject("Canvas");
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        o->AddComponent<CanvasScaler>();
        return c;
    }
    static Image* AddImage(SceneObject* parent, Vec2 size, Color color) {
        auto* rt = RectTransform::Create(parent, "Image");
        rt->sizeDelta = size;
        auto* image = rt->owner().AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Output pixel at a fraction of an element's screen rectangle (origin lower-left).
    static SDL_Color At(SDL_Surface* shot, const RectTransform& rt, Vec2 fraction) {
        Rect r = rt.screenRect();
        // Surface rows count down from the top while screen rectangles count up from the bottom,
        // hence 534 less y. A fraction outside 0..1 samples beside the element; the point must
        // still lie on the surface.
        return PixelAt(shot, static_cast<int>(r.x + fraction.x * r.width),
                       static_cast<int>(534 - (r.y + fraction.y * r.height)));
    }
};

TEST_F(UIDraw, FillAmountShowsOnlyThatPart) {
    Canvas* canvas = AddCanvas();
    Image* image = AddImage(&canvas->owner(), {500, 500}, Color::red());
    image->type = Image::Type::Filled;
    using M = Image::FillMethod;
    // Each case names one point that must be drawn and one that must not. A quarter filled from
    // the left covers x from 0 to 0.25, so 0.1 is red and 0.4 black; from the right it covers 0.75
    // to 1. Three quarters clockwise from the top leave just the upper left free.
    struct Case {
        M method;
        int origin;
        float amount;
        Vec2 filled, empty;
    } cases[] = {
        {M::Horizontal, 0, 0.25f, {0.1f, 0.5f}, {0.4f, 0.5f}},
        {M::Horizontal, 1, 0.25f, {0.9f, 0.5f}, {0.6f, 0.5f}},
        {M::Vertical, 0, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {M::Vertical, 1, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
        {M::Radial360, 2, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},  // from the top, clockwise
        {M::Radial360, 2, 0.25f, {0.75f, 0.75f}, {0.75f, 0.25f}},
        {M::Radial360, 2, 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}},
        {M::Radial360, 0, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},  // from the bottom, over the left
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        // A fresh shot for each case, since the fill settings show up in the output when the scene
        // is drawn again.
        SDL_Surface* shot = Shoot();
        ASSERT_NE(shot, nullptr);
        std::string what = std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(c.origin);
        EXPECT_TRUE(Near(At(shot, *image->rectTransform(), c.filled), kRed)) << what;
        EXPECT_TRUE(Near(At(shot, *image->rectTransform(), c.empty), kBlack)) << what;
    }
    // Nothing may be left at zero, not even a sliver at the centre where the radial fill turns.
    image->fillAmount = 0;
    EXPECT_TRUE(Near(At(Shoot(), *image->rectTransform(), {0.5f, 0.5f}), kBlack));
}

TEST_F(UIDraw, NativeSizeIsTheSpriteInReferencePixels) {
    Canvas* canvas = AddCanvas();
    // Deliberately not the sprite's size, so the checks fail if SetNativeSize changes nothing.
    Image* image = AddImage(&canvas->owner(), {10, 10}, Color::white());
    image->sprite = MakeSprite("wide", 300, 150, kBlue);
    ASSERT_TRUE(image->sprite);
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->sizeDelta, (Vec2{150, 75}));  // art is two pixels per reference pixel
    EXPECT_EQ(image->preferredSize(), (Vec2{150, 75}));

    SDL_Surface* shot = Shoot();
    Rect r = image->rectTransform()->screenRect();
    EXPECT_NEAR(r.width, 60, 0.01f);  // 150 units at 0.4 pixels each
    EXPECT_TRUE(Near(At(shot, *image->rectTransform(), {0.5f, 0.5f}), kBlue));
    // A fifth of the width past the right edge, 12 pixels, where nothing may be drawn.
    EXPECT_TRUE(Near(At(shot, *image->rectTransform(), {1.2f, 0.5f}), kBlack));
}

// A raw image shows its texture through the texture rectangle and repeats it outside 0..1: moved
// by half a width the picture's right half comes first, and a rectangle two textures tall shows
// it twice.
TEST_F(UIDraw, ARawImageScrollsAndRepeatsItsTexture) {
    Canvas* canvas = AddCanvas();
    auto* rt = RectTransform::Create(&canvas->owner(), "Raw");
    rt->sizeDelta = {500, 500};
    auto* raw = rt->owner().AddComponent<RawImage>();
    // Red on the left, blue on the right; the bottom quarter green.
    auto quarters = MakeSprite("quarters", 64, 64, [](float x, float y) {
        // Both coordinates run from -1 to 1 with y downwards, so y above 0.5 is the bottom quarter
        // and x below 0 the left half.
        return y > 0.5f ? render_test::kGreen : x < 0 ? kRed : kBlue;
    });
    ASSERT_TRUE(quarters);
    raw->texture = quarters->texture();
    // The texture coordinate is the rectangle's origin plus the fraction times its size, with
    // whole numbers dropped. Scrolled by 0.5, the point 0.75 reads 1.25, that is 0.25, on the red
    // side; from -3.5 the point 0.25 reads -3.25, that is 0.75, blue. In the rectangle two tall,
    // height 0.8 reads 1.6, that is 0.6, above the green band.
    struct Case {
        Rect uv;
        Vec2 at;
        SDL_Color expected;
    } cases[] = {
        {{0, 0, 1, 1}, {0.25f, 0.6f}, kRed},
        {{0, 0, 1, 1}, {0.75f, 0.6f}, kBlue},
        {{0, 0, 1, 1}, {0.5f, 0.1f}, render_test::kGreen},
        {{0.5f, 0, 1, 1}, {0.25f, 0.6f}, kBlue},  // scrolled by half a width
        {{0.5f, 0, 1, 1}, {0.75f, 0.6f}, kRed},
        {{-3.5f, 0, 1, 1}, {0.25f, 0.6f}, kBlue},            // whole widths change nothing
        {{0, 0, 1, 2}, {0.5f, 0.05f}, render_test::kGreen},  // twice, one above the other
        {{0, 0, 1, 2}, {0.5f, 0.55f}, render_test::kGreen},
        {{0, 0, 1, 2}, {0.25f, 0.8f}, kRed},
        {{0, 0, 0, 1}, {0.5f, 0.5f}, kBlack},  // no area: nothing
    };
    for (const Case& c : cases) {
        raw->uvRect = c.uv;
        SDL_Surface* shot = Shoot();
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(Near(At(shot, *rt, c.at), c.expected))
            << c.uv.x << "," << c.uv.y << " " << c.uv.width << "x" << c.uv.height << " at " << c.at.x << ","
            << c.at.y;
    }
    // Counts the quads directly instead of drawing them: the width asks for about a billion tiles,
    // and the list must stop at the limit.
    raw->uvRect = {0.25f, 0, 1e9f, 1};  // a rectangle this wide draws its first tiles, no more
    EXPECT_EQ(raw->BuildQuads(rt->rect()).size(), size_t{RawImage::kMaxTiles});
}

TEST_F(UIDraw, CanvasesByOrderMasksAndGroupAlpha) {
    // The canvas with the higher order is made first, so drawing in order of creation would hide
    // the red image under the blue one, which covers the whole screen.
    Canvas* top = AddCanvas(1);
    Image* red = AddImage(&top->owner(), {200, 200}, Color::red());
    red->rectTransform()->SetAnchoredPosition({-200, 0});
    Canvas* below = AddCanvas(0);  // enabled later, still under the first
    AddImage(&below->owner(), {2000, 2000}, Color::FromRGBA8(0, 0, 255));

    // The clear colour lets the window itself draw nothing visible; its rectangle still limits its
    // children.
    Image* window = AddImage(&below->owner(), {200, 200}, Color::clear());
    window->rectTransform()->SetAnchoredPosition({200, 0});
    window->owner().AddComponent<RectMask>();
    Image* inside = AddImage(&window->owner(), {600, 600}, Color::red());

    SDL_Surface* shot = Shoot();
    EXPECT_TRUE(Near(At(shot, *red->rectTransform(), {0.5f, 0.5f}), kRed));
    EXPECT_TRUE(Near(At(shot, *inside->rectTransform(), {0.5f, 0.5f}), kRed));
    // 0.1 of 600 is 240 units left of the centre, beyond the window's half width of 100, so the
    // blue behind shows.
    EXPECT_TRUE(Near(At(shot, *inside->rectTransform(), {0.1f, 0.5f}), kBlue));  // clipped by the window

    // The group sits on the window, yet its alpha must reach the image below it in the tree.
    auto* group = window->owner().AddComponent<CanvasGroup>();
    group->alpha = 0;
    EXPECT_TRUE(Near(At(Shoot(), *inside->rectTransform(), {0.5f, 0.5f}), kBlue));
    group->alpha = 0.5f;
    // Half red over blue gives 128 and 127; the tolerance of 3 leaves room for rounding in the
    // blend.
    EXPECT_TRUE(Near(At(Shoot(), *inside->rectTransform(), {0.5f, 0.5f}), SDL_Color{128, 0, 127, 255}, 3));
}

TEST_F(UIDraw, TextDrawsGlyphsInsideItsRectangle) {
    Canvas* canvas = AddCanvas();
    auto* rt = RectTransform::Create(&canvas->owner(), "Title");
    rt->sizeDelta = {600, 120};
    auto* text = rt->owner().AddComponent<Text>();
    text->SetText("ゲームスタート");
    text->fontSize = 80;
    text->alignment = TextAnchor::MiddleCenter;

    SDL_Surface* shot = Shoot();
    Rect r = rt->screenRect();
    int lit = 0, outside = 0;
    for (int y = 0; y < shot->h; ++y)
        for (int x = 0; x < shot->w; ++x) {
            // The wide tolerance ignores the faintest edge pixels of the smoothed glyphs, inside
            // and outside alike.
            bool on = !Near(PixelAt(shot, x, y), kBlack, 40);
            // Turns the row into the upward y of the screen rectangle, as At does the other way
            // round.
            bool in = r.Contains({static_cast<float>(x), static_cast<float>(534 - y)});
            (in ? lit : outside) += on;
        }
    // Both counts are needed: a text that is not drawn at all would also leave nothing outside.
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
}

}  // namespace
