/*
 * Checks where interface rectangles end up, in canvas units and in screen pixels, by comparing
 * them with sums worked out by hand. The tests set a screen size, build a canvas with rectangles
 * under it, and read back the computed scale, size or rectangle. Placement reads take effect
 * straight after a property changes, with no frame stepped, while the layout components do their
 * work only once LayoutRebuilder::RebuildAll is called. The y axis points up, so a rectangle's y
 * is its lower edge.
 */
#include <gtest/gtest.h>

#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "tests/platform/ui/UIFixture.h"

using namespace platform;

namespace {

class GeometryTest : public ::testing::Test, public UIFixture {};

// The expected scale is (w / 750)^(1 - match) * (h / 1334)^match. For 750 x 1624 at match 0.5 that
// is sqrt(1 * 1.21739) = 1.10335; for 1334 x 750 it is sqrt(1.77867 * 0.56222) = 1.0.
TEST_F(GeometryTest, ScalerMatchesWidthOrHeight) {
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {750, 1334, 0, 1},           {750, 1334, 1, 1},         // the reference itself
        {750, 1624, 0, 1},           {750, 1624, 1, 1.21739f},  // tall: height grows, width stays
        {750, 1624, 0.5f, 1.10335f}, {1334, 750, 0, 1.77867f}, {1334, 750, 1, 0.56222f},  // wide
        {1334, 750, 0.5f, 1.0f},  // the geometric blend of the two
        {375, 667, 0.3f, 0.5f},   // half size at any match
    };
    Canvas* canvas = AddCanvas();
    auto* scaler = canvas->owner().GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        // Whatever the scale, the canvas width in units times the scale must give back the full
        // screen width in pixels.
        EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), static_cast<float>(c.w), 1e-2f);
    }
}

TEST_F(GeometryTest, CameraCanvasCoversTheCameraViewport) {
    Screen::SetSize(1000, 1334);  // wider than the design: the camera letterboxes at the sides
    auto* camera = harness.scene().CreateObject("UICamera")->AddComponent<Camera>();
    Canvas* canvas = AddCanvas();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    EXPECT_EQ(canvas->pixelRect(), camera->pixelRect());
    // The camera keeps 750 of the 1000 pixels, so each side bar is (1000 - 750) / 2 = 125 wide and
    // the canvas starts at x = 125.
    EXPECT_EQ(canvas->pixelRect(), (Rect{125, 0, 750, 1334}));
    auto* corner = RectTransform::Create(&canvas->owner(), "LowerLeft");
    corner->SetAnchors({0, 0}, {0, 0});
    corner->pivot = {0, 0};
    // With anchors and pivot at the lower left, the rectangle sits on the canvas origin, so this
    // shows that screenRect adds the viewport's offset.
    EXPECT_EQ(corner->screenRect().x, 125);

    camera->SetEnabled(false);  // without its camera it covers the screen
    EXPECT_EQ(canvas->pixelRect(), (Rect{0, 0, 1000, 1334}));
}

TEST_F(GeometryTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    Screen::SetSize(750, 1624);  // tall: a canvas of 750 x 1624 units at match 0
    Canvas* canvas = AddCanvas();
    auto* corner = RectTransform::Create(&canvas->owner(), "TopRight");
    corner->SetAnchors({1, 1}, {1, 1});
    corner->pivot = {1, 1};
    corner->sizeDelta = {100, 50};
    corner->SetAnchoredPosition({-10, -20});
    // The upper right corner lies at 750 - 10 = 740 and 1624 - 20 = 1604; taking off the size of
    // 100 x 50 gives the lower left corner at 640, 1554.
    EXPECT_EQ(corner->screenRect(), (Rect{640, 1554, 100, 50}));

    auto* band = RectTransform::Create(&canvas->owner(), "Band");
    band->SetAnchors({0, 0}, {1, 0.5f});
    band->SetOffsetMin({20, 30});
    band->SetOffsetMax({-20, -40});
    // The anchors span the full width and the lower half, 1624 / 2 = 812 units. The offsets move
    // the edges to x 20 and 730 and to y 30 and 772, which leaves 710 x 742.
    EXPECT_EQ(band->canvasRect(), (Rect{20, 30, 710, 812 - 70}));
    EXPECT_EQ(band->offsetMin(), (Vec2{20, 30}));
    EXPECT_EQ(band->offsetMax(), (Vec2{-20, -40}));

    // Scale applies about the pivot; a child follows its parent.
    auto* child = RectTransform::Create(&band->owner(), "Child");
    child->sizeDelta = {100, 100};
    band->owner().localScale = {0.5f, 0.5f, 1};
    Rect r = child->canvasRect();
    EXPECT_EQ(r.width, 50);
    EXPECT_EQ(r.center(), band->canvasRect().center());
    // A canvas point can stand in for a screen point here because the canvas scale is 1.
    EXPECT_TRUE(child->ContainsScreenPoint(band->canvasRect().center()));
}

TEST_F(GeometryTest, LayoutGroupStacksChildrenAndFitterSizesTheGroup) {
    Canvas* canvas = AddCanvas();
    auto* list = RectTransform::Create(&canvas->owner(), "List");
    list->SetAnchors({0, 1}, {0, 1});
    list->pivot = {0, 1};
    list->sizeDelta = {300, 10};
    auto* group = list->owner().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the sums below rely on: 20 above the rows, 30
    // under them, 10 at either side.
    group->padding = {10, 10, 20, 30};
    group->spacing = 5;
    group->childAlignment = TextAnchor::UpperCenter;
    group->childForceExpandHeight = false;
    auto* fitter = list->owner().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    float heights[] = {40, 60, 80};
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = RectTransform::Create(&list->owner(), "Row");
        rows[i]->sizeDelta = {100, heights[i]};
    }
    // An inactive child must add neither height nor spacing; the expected total below has only two
    // gaps.
    RectTransform::Create(&list->owner(), "Hidden")->owner().SetActive(false);

    LayoutRebuilder::RebuildAll();
    // The fitter replaces the height of 10 set above with the preferred one, 240.
    EXPECT_EQ(list->size().y, 20 + 40 + 5 + 60 + 5 + 80 + 30);
    Rect l = list->canvasRect();
    // Follows the expected upper edge of each row downwards, starting below the top padding.
    float top = l.y + l.height - 20;
    for (int i = 0; i < 3; ++i) {
        Rect r = rows[i]->canvasRect();
        EXPECT_EQ(r.y + r.height, top) << i;
        EXPECT_EQ(r.center().x, l.x + 10 + 280 / 2.f) << i;  // centred inside the padding
        top -= heights[i] + 5;
    }

    // Controlled and expanded widths share the row between the children.
    auto* bar = RectTransform::Create(&canvas->owner(), "Bar");
    bar->sizeDelta = {310, 50};
    auto* h = bar->owner().AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childControlWidth = h->childControlHeight = true;
    RectTransform* cells[3];
    for (auto*& c : cells) c = RectTransform::Create(&bar->owner(), "Cell");
    // Two gaps of 10 leave 290 of the 310 units, so each cell gets 290 / 3 = 96.67 and starts
    // 106.67 after the one before. The height of 50 is the bar's own.
    LayoutRebuilder::RebuildAll();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i]->size(), (Vec2{96.666664f, 50})) << i;
        EXPECT_NEAR(cells[i]->canvasRect().x, bar->canvasRect().x + i * 106.66667f, 1e-3f) << i;
    }
}

}  // namespace
