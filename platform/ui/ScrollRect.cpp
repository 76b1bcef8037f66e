/*
 * Moves a content rectangle under a view by drag, wheel, glide or normalized position. These paths
 * all end in MoveContent, which drops disabled axes, holds the content at its edges and raises
 * onValueChanged. Drag events set dragging_ and shift the content, while LateUpdate measures how
 * far it really went and turns that into the velocity for the glide after release.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGeometry.h"

namespace platform {
namespace {

constexpr float kStopSpeed = 1;  // canvas units per second

// Position along one axis of the content that keeps it over the view: a content shorter than
// the view sits at the view's top (vertical) or left (horizontal) edge.
float Clamp(float min, float max, float viewMin, float viewMax, bool topFirst) {
    // The result is a correction to add, 0 when the view is covered. For a view of 0 to 100,
    // content at 10 to 310 gives -10 and content at -250 to 50 gives 50.
    if (max - min <= viewMax - viewMin) return topFirst ? viewMax - max : viewMin - min;
    if (min > viewMin) return viewMin - min;
    if (max < viewMax) return viewMax - max;
    return 0;
}

float Fraction(float min, float max, float viewMin, float viewMax) {
    float range = (max - min) - (viewMax - viewMin);
    // Content that fits has no range to divide by, so it reports one end or the other. Otherwise a
    // view of 0 to 100 over content at -50 to 250 gives 50 / 200 = 0.25.
    if (range <= 0) return viewMin > min ? 1.f : 0.f;
    return (viewMin - min) / range;
}

}  // namespace

// The drag state keeps its defaults, so a copy made during a drag starts at rest. The list is
// written by hand: a new setting has to be added here to be copied.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Behaviour(o),
      DragHandler(o),
      content(o.content),
      viewport(o.viewport),
      horizontal(o.horizontal),
      vertical(o.vertical),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      scrollSensitivity(o.scrollSensitivity),
      onValueChanged(o.onValueChanged) {}

RectTransform* ScrollRect::View() const {
    return viewport ? viewport.get() : owner().GetComponent<RectTransform>();
}

float ScrollRect::PixelsPerUnit() const {
    Canvas* c = owner().GetComponentInParent<Canvas>();
    return c ? c->rootCanvas()->scaleFactor() : 1.f;
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* view = View();
    if (!content || !view) return {};
    Rect c = content->canvasRect(), v = view->canvasRect();
    return {Fraction(c.x, c.x + c.width, v.x, v.x + v.width),
            Fraction(c.y, c.y + c.height, v.y, v.y + v.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* view = View();
    if (!content || !view) return;
    Rect c = content->canvasRect(), v = view->canvasRect();
    Vec2 delta;
    // Inverts Fraction: for a view at 0 of width 100 and content of width 300, 0.25 puts the
    // content's left edge at -50. An axis that is disabled or fits keeps a delta of 0.
    if (horizontal && c.width > v.width) delta.x = (v.x - Clamp01(p.x) * (c.width - v.width)) - c.x;
    if (vertical && c.height > v.height) delta.y = (v.y - Clamp01(p.y) * (c.height - v.height)) - c.y;
    velocity_ = {};
    MoveContent(delta);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::ScrollBy(Vec2 delta) { MoveContent(delta); }

Vec2 ScrollRect::MoveContent(Vec2 delta) {
    RectTransform* view = View();
    if (!content || !view) return {};
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Rect c = content->canvasRect(), v = view->canvasRect();
    Vec2 moved = delta;
    // Clamp sees the position after the move. Content from -5 to 295 pushed by 20 in a view of 0
    // to 100 would start at 15, so -15 is added and 5 remains.
    moved.x += horizontal ? Clamp(c.x + delta.x, c.x + c.width + delta.x, v.x, v.x + v.width, false) : 0;
    moved.y += vertical ? Clamp(c.y + delta.y, c.y + c.height + delta.y, v.y, v.y + v.height, true) : 0;
    // Listeners hear nothing when an edge or a disabled axis swallows the whole move.
    if (moved.x == 0 && moved.y == 0) return moved;
    // Canvas units into the content's parent space.
    SceneObject* parent = content->owner().parent();
    Vec2 local = parent ? UIGeometry::Of(*parent).toCanvas.Inverse().ApplyVector(moved) : moved;
    content->SetAnchoredPosition(content->anchoredPosition() + local);
    onValueChanged(normalizedPosition());
    return moved;
}

void ScrollRect::Update() {
    if (EventSystem* es = EventSystem::current()) es->Process();
}

void ScrollRect::LateUpdate() {
    float dt = Time::unscaledDeltaTime();
    // dt divides the drag speed below, so a frame without elapsed time is skipped.
    if (!content || dt <= 0) return;
    Vec2 wheel = Input::mouseScrollDelta();
    if ((wheel.x != 0 || wheel.y != 0) && !dragging_ && View() &&
        View()->ContainsScreenPoint(Input::mousePosition())) {
        velocity_ = {};
        MoveContent(Vec2{wheel.x, -wheel.y} * scrollSensitivity);
        return;
    }
    if (dragging_) {
        // The speed of the last frames, from where the content went, is what it glides on with.
        Vec2 at = content->canvasRect().center();
        // The blend weight follows the frame time: 0.2 at 0.02 s, capped at 1 from 0.1 s on.
        // Holding still pulls the speed towards zero, so a release after a pause hardly glides.
        velocity_ = Vec2::Lerp(velocity_, (at - lastPosition_) / dt, std::min(1.f, dt * 10));
        lastPosition_ = at;
        return;
    }
    if (velocity_.x == 0 && velocity_.y == 0) return;
    if (!inertia) {
        velocity_ = {};
        return;
    }
    // Raising to dt makes the slowdown independent of the frame rate: two frames of 0.5 s keep the
    // same share as one of 1 s.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    Vec2 want = velocity_ * dt;
    Vec2 moved = MoveContent(want);
    // An edge stops the glide on its axis.
    if (std::fabs(moved.x - want.x) > 1e-4f) velocity_.x = 0;
    if (std::fabs(moved.y - want.y) > 1e-4f) velocity_.y = 0;
    // The decay alone would only approach zero, so slow remainders are cut off.
    if (velocity_.Length() < kStopSpeed) velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = {};
    // Measuring starts here; an older lastPosition_ would count as a jump in the first frame's
    // speed.
    if (content) lastPosition_ = content->canvasRect().center();
}

// A drag of 30 pixels at a scale of 1.5 moves the content 20 units.
void ScrollRect::OnDrag(const PointerEventData& e) { MoveContent(e.delta / PixelsPerUnit()); }

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

}  // namespace platform
