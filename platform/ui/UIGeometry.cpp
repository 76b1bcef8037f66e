/*
 * Works out where an element lies on its root canvas. Of climbs to the root canvas, then OfChild
 * is applied on the way back down, each step using the parent's rectangle and transform. Bounds
 * turns the result into an upright box.
 */
#include "platform/ui/UIGeometry.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Rect UIGeometry::Bounds() const {
    const Rect& r = rect;
    // All four corners are needed, since under rotation any of them can be the extreme one.
    Vec2 c[4] = {toCanvas.Apply({r.x, r.y}), toCanvas.Apply({r.x + r.width, r.y}),
                 toCanvas.Apply({r.x, r.y + r.height}), toCanvas.Apply({r.x + r.width, r.y + r.height})};
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (Vec2 p : c)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

UIGeometry UIGeometry::OfRoot(const Canvas& root) {
    Vec2 s = root.size();
    // An 800x600 canvas gets the rectangle -400,-300 to 400,300, shifted by 400,300 so its
    // lower-left corner lands on 0,0.
    return {Affine2::TRS({s.x / 2, s.y / 2}, 0, {1, 1}), Rect{-s.x / 2, -s.y / 2, s.x, s.y}};
}

UIGeometry UIGeometry::OfChild(const UIGeometry& parent, const SceneObject& child) {
    const auto* rt = child.GetComponent<RectTransform>();
    // Without a RectTransform the parent's rectangle passes through, so deeper children still have
    // something to anchor to.
    if (!rt) return {parent.toCanvas * child.localMatrix(), parent.rect};
    const Rect& p = parent.rect;
    Vec2 amin{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
    Vec2 amax{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
    // With a parent 100 wide, anchors 0 and 1 and sizeDelta -20 give 80; equal anchors give
    // sizeDelta itself.
    Vec2 size = amax - amin + rt->sizeDelta;
    Vec2 anchorPoint{amin.x + (amax.x - amin.x) * rt->pivot.x, amin.y + (amax.y - amin.y) * rt->pivot.y};
    Vec2 at = anchorPoint + child.localPosition.xy();
    Vec2 scale{child.localScale.x, child.localScale.y};
    return {parent.toCanvas * Affine2::TRS(at, child.localEulerAngles.z, scale),
            Rect{-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y}};
}

UIGeometry UIGeometry::Of(const SceneObject& object) {
    if (const auto* c = object.GetComponent<Canvas>(); c && c->isRootCanvas()) return OfRoot(*c);
    if (!object.parent()) return {};
    return OfChild(Of(*object.parent()), object);
}

}  // namespace platform
