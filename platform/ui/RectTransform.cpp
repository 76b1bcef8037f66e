/*
 * Converts between the stored form of a rectangle (anchors, pivot, size delta and the object's
 * local position) and the forms callers ask for: corner offsets, sizes, bounds and screen points.
 * The setters write only the stored fields. The getters for rectangles and transforms go through
 * UIGeometry, and those for the screen add the root canvas's transform on top.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIGeometry.h"

namespace platform {

RectTransform* RectTransform::Create(SceneObject* parent, std::string name) {
    return parent->CreateChild(std::move(name))->AddComponent<RectTransform>();
}

Vec2 RectTransform::anchoredPosition() const { return owner().localPosition.xy(); }

void RectTransform::SetAnchoredPosition(Vec2 p) {
    owner().localPosition.x = p.x;
    owner().localPosition.y = p.y;
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
Vec2 RectTransform::offsetMin() const {
    Vec2 p = anchoredPosition();
    return {p.x - sizeDelta.x * pivot.x, p.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    Vec2 p = anchoredPosition();
    return {p.x + sizeDelta.x * (1 - pivot.x), p.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and leaves the upper-right one in place, so offsetMax is read before
// sizeDelta changes. With size delta 100, pivot 0.5 and position 0, setting -30 gives size delta
// 80 and position 10, and offsetMax stays 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 max = offsetMax();
    sizeDelta = max - v;
    SetAnchoredPosition({v.x + sizeDelta.x * pivot.x, v.y + sizeDelta.y * pivot.y});
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = offsetMin();
    sizeDelta = v - min;
    SetAnchoredPosition({min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y});
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-2 * inset, -2 * inset};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetSize(Vec2 size) {
    SetSize(0, size.x);
    SetSize(1, size.y);
}

void RectTransform::SetSize(int axis, float size) {
    float parentSpan = 0;
    if (owner().parent()) {
        Rect p = UIGeometry::Of(*owner().parent()).rect;
        parentSpan = axis == 0 ? p.width : p.height;
    }
    // In a parent 400 wide, anchors 0 to 1 and a wanted width of 300 give a delta of -100. Anchors
    // that meet in a point give the size itself, as does having no parent.
    float anchorSpan = axis == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - anchorSpan * parentSpan;
}

Rect RectTransform::rect() const { return UIGeometry::Of(owner()).rect; }

Affine2 RectTransform::localToCanvas() const { return UIGeometry::Of(owner()).toCanvas; }

Rect RectTransform::canvasRect() const { return UIGeometry::Of(owner()).Bounds(); }

Rect RectTransform::screenRect() const {
    Canvas* c = canvas();
    if (!c) return {};
    UIGeometry g = UIGeometry::Of(owner());
    return UIGeometry{c->canvasToScreen() * g.toCanvas, g.rect}.Bounds();
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    Canvas* c = canvas();
    if (!c) return {};
    return (c->canvasToScreen() * localToCanvas()).Inverse().Apply(screen);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    // ScreenToLocal returns a default point outside a canvas, which could fall inside the
    // rectangle, so the canvas is tested first.
    return canvas() && rect().Contains(ScreenToLocal(screen));
}

Canvas* RectTransform::canvas() const {
    Canvas* c = owner().GetComponentInParent<Canvas>();
    return c ? c->rootCanvas() : nullptr;
}

}  // namespace platform
