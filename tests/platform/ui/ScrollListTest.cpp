/*
 * Tests touch drags, flicks, the mouse wheel, row recycling and snapping against a simulated UI.
 * ScrollListTest builds a scroll view over a taller content; its tests feed input through the
 * harness, step frames, then read the position, the velocity and the rows. WheelListTest runs that
 * same setup first and adds a padded recycling list and a snapper to the same view. Position 1 is
 * the top and 0 the bottom, so dragging upwards lowers the position while the velocity's y is
 * positive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnapper.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UIFixture.h"

using namespace platform;

namespace {

// A 300 x 400 scroll view centred at (375, 667) over a 1000 unit tall content.
class ScrollListTest : public ::testing::Test, public UIFixture {
protected:
    void SetUp() override {
        Canvas* canvas = AddCanvas();
        view = AddBox(&canvas->owner(), "View", {375, 667}, {300, 400});
        view->owner().AddComponent<RectMask>();
        scroll = view->owner().AddComponent<ScrollRect>();
        content = RectTransform::Create(&view->owner(), "Content");
        // Anchored along the view's top edge with the pivot at the top, so the content takes the
        // view's width and its height grows downwards. With 1000 units in a 400 unit view, 600 can
        // scroll; the expected positions are fractions of that.
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1000};
        scroll->content = content;
    }

    // Drags by dy pixels in even steps, then lifts.
    void Drag(Vec2 from, float dy, int steps = 10) {
        // The finger lifts where the last move left it, so the release adds no distance. Fewer
        // steps make a faster drag: 240 in 3 steps is 80 a step, 100 in 40 steps is 2.5.
        harness.TouchDown(from);
        harness.Step();
        for (int i = 1; i <= steps; ++i) {
            harness.TouchMove({from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps)});
            harness.Step();
        }
        harness.TouchUp({from.x, from.y + dy});
        harness.Step();
    }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollListTest, DragScrollsWithinTheEdgesAndCancelsTheButtonPress) {
    // Without inertia the content stays where the finger leaves it, so the position after a drag
    // can be worked out: 300 of 600 units takes it from 1 to 0.5.
    scroll->inertia = false;
    harness.Step();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
    int clicks = 0;
    auto* button = AddBox(&content->owner(), "Row", {150, -50}, {300, 100});
    button->SetAnchors({0, 1}, {0, 1});
    button->owner().AddComponent<Button>()->onClick += [&] { ++clicks; };

    Drag({375, 800}, 300);  // starts on the button
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);

    Drag({375, 500}, 1000);  // far past the bottom end
    Rect c = content->canvasRect(), v = view->canvasRect();
    // The content's lower edge meets the view's, at 667 - 200 = 467, although the drag asked for
    // far more than the 300 units left.
    EXPECT_FLOAT_EQ(c.y, v.y);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);

    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollListTest, FlickGlidesOnAndStopsAtTheEnd) {
    harness.TouchDown({375, 600});
    harness.Step();
    for (int i = 1; i <= 3; ++i) {
        harness.TouchMove({375, 600.f + 40.f * i});
        harness.Step();
    }
    harness.TouchUp({375, 720});
    harness.Step();
    // Taken after the lift, so any further fall of the position comes from the glide alone.
    float released = scroll->verticalNormalizedPosition();
    EXPECT_GT(scroll->velocity().y, 0);
    harness.Step(10);
    EXPECT_LT(scroll->verticalNormalizedPosition(), released);  // still moving up the content
    harness.StepSeconds(5);
    EXPECT_EQ(scroll->velocity(), (Vec2{}));
    EXPECT_GE(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollListTest, RecyclingListBindsOnlyTheRowsInView) {
    // The template hangs under the view, not the content, so the child counts below see just the
    // pooled items.
    SceneObject* row =
        RectTransform::Create(&view->owner(), "RowTemplate")->owner().AddComponent<Text>()->gameObject();
    row->SetActive(false);
    auto* list = view->owner().AddComponent<RecyclingList>();
    list->itemTemplate = row;
    list->itemHeight = 100;
    list->spacing = 10;
    std::vector<int> bound;
    // Set before SetRowCount, which binds the first rows at once: the checks on bound follow it
    // without a step.
    list->bindItem = [&](SceneObject& item, int r) {
        item.GetComponent<Text>()->SetText("row " + std::to_string(r));
        bound.push_back(r);
    };
    list->SetRowCount(1000);

    EXPECT_EQ(list->poolSize(), 6u);  // 400 / 110 rounded up, and one more at each end
    // The spacing lies between rows, not after the last one, hence 999 gaps for 1000 rows.
    EXPECT_EQ(content->size().y, 1000 * 100 + 999 * 10);
    EXPECT_EQ(content->owner().childCount(), 6u);
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_NE(list->ItemForRow(2), nullptr);
    EXPECT_EQ(list->ItemForRow(2)->GetComponent<Text>()->text(), "row 2");
    // Rows lie 100 + 10 apart, so the top of row 2 is 220 below the view's top.
    EXPECT_EQ(list->ItemForRow(2)->GetComponent<RectTransform>()->canvasRect().y +
                  list->ItemForRow(2)->GetComponent<RectTransform>()->canvasRect().height,
              view->canvasRect().y + view->canvasRect().height - 220);

    bound.clear();
    list->ScrollToRow(500);
    EXPECT_EQ(list->ItemForRow(0), nullptr);
    ASSERT_NE(list->ItemForRow(500), nullptr);
    EXPECT_EQ(list->ItemForRow(500)->GetComponent<Text>()->text(), "row 500");
    // At most one binding for each pooled item: the hundreds of rows jumped over are not bound on
    // the way.
    EXPECT_LE(bound.size(), 6u);
    EXPECT_EQ(content->owner().childCount(), 6u);

    bound.clear();
    Drag({375, 667}, 110);  // one row further: one item moves to the row coming in
    ASSERT_NE(list->ItemForRow(505), nullptr);
    // The six items held rows 499 to 504 and now hold 500 to 505; the five that stay in view must
    // not be bound again.
    EXPECT_EQ(bound, std::vector<int>{505});

    list->ScrollToRow(999);
    EXPECT_NE(list->ItemForRow(999), nullptr);
    EXPECT_EQ(list->ItemForRow(999)->GetComponent<Text>()->text(), "row 999");
}

}  // namespace

namespace {

TEST_F(ScrollListTest, TheMouseWheelScrollsTheViewUnderIt) {
    harness.Step();
    harness.Scroll({375, 667}, -2);  // turned down: the content moves up
    // Two notches move 100 units, 50 each, out of the 600 that can scroll.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 100.0f / 600, 1e-3f);
    harness.Scroll({20, 20}, -2);  // beside the view
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 100.0f / 600, 1e-3f);
    // Five notches would be 250 units, but just 100 are left to the top.
    harness.Scroll({375, 667}, 5);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "never past the top";
    harness.Step();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "a turn moves once";
}

}  // namespace

namespace {

// A wheel: 50 rows of 80 in the 400 tall view, padded so the first and last rows reach its
// middle, with a snapper.
class WheelListTest : public ScrollListTest {
protected:
    // The base setup must run first, since it creates the view and the content. The padding is
    // (400 - 80) / 2 = 160, which puts the middle of row 0 at 160 + 40 = 200, half the view's
    // height.
    void SetUp() override {
        ScrollListTest::SetUp();
        SceneObject* row =
            RectTransform::Create(&view->owner(), "Cell")->owner().AddComponent<Text>()->gameObject();
        row->SetActive(false);
        list = view->owner().AddComponent<RecyclingList>();
        list->itemTemplate = row;
        list->itemHeight = 80;
        list->paddingTop = list->paddingBottom = 160;
        list->scaleEffectAmount = 0.1f;
        list->scaleEffectExponent = 50;
        list->SetRowCount(50);
        view->owner().AddComponent<ScrollSnapper>();
        harness.Step();
    }

    // Steps until the list has stopped, at most 3 s; false when it never did.
    bool Settle() {
        // 180 steps make 3 s at 60 steps a second. Stepping before looking lets the input just
        // given take effect.
        for (int i = 0; i < 180; ++i) {
            harness.Step();
            if (list->velocity() == Vec2{} && !list->dragging()) return true;
        }
        return false;
    }

    void ExpectCentred(int row) {
        EXPECT_EQ(list->RowNearest(0.5f), row);
        // Offsets are fractions of the view's height, so the tolerance is one percent of a row:
        // 0.8 units, or 0.002.
        EXPECT_NEAR(list->RowOffset(row), 0.5f, 0.01f * 80 / 400);
        EXPECT_EQ(list->velocity(), Vec2{}) << "the snap ends at exactly zero speed";
    }

    RecyclingList* list = nullptr;
};

TEST_F(WheelListTest, ScrollToCentresARowAndEveryRowCanReachTheMiddle) {
    EXPECT_TRUE(list->initialized());
    for (int row : {13, 0, 49}) {
        list->ScrollTo(row, 0.5f, 0.5f);
        ExpectCentred(row);
    }
    list->ScrollTo(20, 0, 0);  // the row's top at the view's top
    // The offset is that of the row's middle: 40 units below the view's top is 40 / 400 = 0.1.
    EXPECT_NEAR(list->RowOffset(20), 0.1f, 1e-4f);
    EXPECT_EQ(list->RowNearest(0.1f), 20);
}

TEST_F(WheelListTest, ASlowDragSnapsTheNearestRowToTheMiddleWithinTheSnapTime) {
    list->ScrollTo(13, 0.5f, 0.5f);
    harness.Step();
    // The drag ends at 14.25 rows, nearest to 14, so the snap has to go back 20 units, against the
    // drag.
    Drag({375, 667}, 100, 40);  // 1.25 rows up, slowly
    harness.Step();
    EXPECT_LT(list->velocity().y, 0) << "the snap moves back a quarter row to row 14";
    harness.StepSeconds(0.4);
    ExpectCentred(14);
}

TEST_F(WheelListTest, AFlickGlidesFirstAndThenSnaps) {
    list->ScrollTo(5, 0.5f, 0.5f);
    harness.Step();
    Drag({375, 500}, 240, 3);
    EXPECT_GE(std::fabs(list->velocity().y), 200);
    ASSERT_TRUE(Settle());
    int row = list->RowNearest(0.5f);
    // The drag alone covers 240 / 80 = 3 rows, from 5 to 8; a later row shows that the glide came
    // before the snap.
    EXPECT_GT(row, 8);
    ExpectCentred(row);
    float scaleMiddle = list->ItemForRow(row)->localScale.x;
    float scaleNext = list->ItemForRow(row + 1)->localScale.x;
    EXPECT_FLOAT_EQ(scaleMiddle, 1);
    // One row from the middle the scale has already lost the whole effect amount: 1 - 0.1.
    EXPECT_NEAR(scaleNext, 0.9f, 1e-3f);
}

TEST_F(WheelListTest, TheMouseWheelTurnsItAndTheRowSnaps) {
    list->ScrollTo(10, 0.5f, 0.5f);
    harness.Step();
    harness.Scroll({375, 667}, -1);  // 50 units: more than half a row on
    ASSERT_TRUE(Settle());
    ExpectCentred(11);
    // From row 11, 50 units back is 10.375 rows, so the nearest is row 10.
    harness.Scroll({375, 667}, 1);
    ASSERT_TRUE(Settle());
    ExpectCentred(10);
}

}  // namespace
