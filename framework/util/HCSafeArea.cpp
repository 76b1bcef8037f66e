/*
 * Converts the device's safe area into insets in canvas units and shifts or shrinks a rectangle by
 * them. ApplySafeArea saves or restores the authored layout, adjusts each axis, records the
 * applied sides, raises the event and then passes the same anchor to the components below. Each
 * axis compares the sides wanted here with those the nearest component above has recorded, so only
 * the difference is applied.
 */
#include "framework/util/HCSafeArea.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using platform::Vec2;

namespace HALCY::Common {
namespace {

std::string VecText(Vec2 v) { return platform::FormatOrRaw("({0:0.00}, {1:0.00})", v.x, v.y); }

// The nearest safe-area component above the object's parent.
const IHCSafeArea* ParentSafeArea(const platform::SceneObject& o) {
    // The search starts at the parent so that the object's own component is not found.
    return o.parent() ? o.parent()->GetComponentInParent<IHCSafeArea>() : nullptr;
}

}  // namespace

std::string SafeAreaAnchor::ToString() const {
    return "{anchorMin : " + VecText(anchorMin) + ", anchorMax : " + VecText(anchorMax) + "}";
}

std::optional<SafeAreaAnchor> HCSafeArea::GetSafeAreaAnchor() {
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    platform::Rect area = platform::Device::safeArea();
    if (w <= 0 || h <= 0 || area.width <= 0 || area.height <= 0) return std::nullopt;
    // On a 1000 by 2000 screen with an area at y 100 and height 1800 over the full width, the
    // anchors are (0, 0.05) and (1, 0.95).
    SafeAreaAnchor a{{area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h}};
    // An area reaching the top edge gives 1, which is lowered to about 0.982, so the top margin
    // exists even on screens without a cutout.
    a.anchorMax.y = std::min(a.anchorMax.y, kMaxTop);
    return a;
}

void HCSafeArea::Start() {
    // A component above may already have applied the area to this one, which sets isIntialize and
    // makes this pass unnecessary.
    if (!isIntialize) ApplySafeArea(GetSafeAreaAnchor(), true);
}

void HCSafeArea::ApplySafeArea(const std::optional<SafeAreaAnchor>& anchor, bool applyToChild) {
    auto* rect = gameObject()->GetComponent<platform::RectTransform>();
    // These exits come before isIntialize is set, so a component that could not be laid out yet
    // may still be handled by its own Start.
    if (!enabled() || !anchor || !rect) return;
    platform::Canvas* canvas = rect->canvas();
    if (!canvas) return;
    isIntialize = true;
    const Vec2 cs = canvas->size();
    // The first pass saves the authored values and later passes go back to them, so applying an
    // inset of 50 twice moves the element by 50, not 100.
    if (!backedUp_) {
        backedUp_ = true;
        backupAnchorPosition = rect->anchoredPosition();
        backupOffsetMin = rect->anchorMin;
        backupOffsetMax = rect->anchorMax;
        backupSizeDelta = rect->sizeDelta;
    } else {
        rect->anchorMin = backupOffsetMin;
        rect->anchorMax = backupOffsetMax;
        rect->sizeDelta = backupSizeDelta;
        rect->SetAnchoredPosition(backupAnchorPosition);
    }
    // On a canvas 1624 high, an anchorMax.y at the cap gives a top inset of 30.
    const Insets in{cs.x * anchor->anchorMin.x, cs.y * anchor->anchorMin.y, cs.x * (1 - anchor->anchorMax.x),
                    cs.y * (1 - anchor->anchorMax.y)};
    const IHCSafeArea* parent = ParentSafeArea(*gameObject());
    SetHorizontalSafeArea(in, parent);
    SetVerticalSafeArea(in, parent);
    // The flags say whether a side is inset at all, here or by a component above. They must be set
    // before the children run, because the children compare against them.
    isApplySafeAreaHorizontal = IsSafeAreaHorizontal();
    isApplySafeAreaVerticalTop = IsSafeAreaVerticalTop();
    isApplySafeAreaVerticalBottom = IsSafeAreaVerticalBottom();
    onApplySafeArea();
    if (!applyToChild) return;
    // The list already reaches the deeper levels, so each child is told not to pass the call on.
    for (IHCSafeArea* child : gameObject()->GetComponentsInChildren<IHCSafeArea>(true))
        if (child != static_cast<IHCSafeArea*>(this)) child->ApplySafeArea(anchor, false);
}

void HCSafeArea::SetHorizontalSafeArea(const Insets& in, const IHCSafeArea* parent) {
    const bool want = IsSafeAreaHorizontal();
    // Nothing is needed when the parent's state is already the wanted one. Otherwise the sign is
    // +1 to add an inset the parent lacks, or -1 to take back one it applied.
    if ((parent && parent->IsApplySafeAreaHorizontal()) == want) return;
    const float sign = want ? 1.0f : -1.0f;
    auto* rect = gameObject()->GetComponent<platform::RectTransform>();
    const float lo = rect->anchorMin.x, hi = rect->anchorMax.x;
    Vec2 pos = rect->anchoredPosition();
    if (lo == 0 && hi == 0) {
        pos.x += sign * in.left;
    } else if (lo == 1 && hi == 1) {
        pos.x -= sign * in.right;
    } else if (lo == 0.5f && hi == 0.5f) {
        // A centred element moves to the middle of the remaining width: insets of 40 left and 0
        // right shift it by 20.
        pos.x += sign * (in.left - in.right) / 2;
    } else if (lo != hi) {
        // Stretched between two anchors, the rectangle has both edges moved. Both offsets are read
        // before either is written, and the early return keeps the old pos from being written over
        // the result.
        Vec2 omin = rect->offsetMin(), omax = rect->offsetMax();
        rect->SetOffsetMin({omin.x + sign * in.left, omin.y});
        rect->SetOffsetMax({omax.x - sign * in.right, omax.y});
        return;
    }
    rect->SetAnchoredPosition(pos);
}

void HCSafeArea::SetVerticalSafeArea(const Insets& in, const IHCSafeArea* parent) {
    const bool wantTop = IsSafeAreaVerticalTop(), wantBottom = IsSafeAreaVerticalBottom();
    // Top and bottom are decided separately, since the parent may have applied one and not the
    // other.
    const bool top = (parent && parent->IsApplySafeAreaVerticalTop()) != wantTop;
    const bool bottom = (parent && parent->IsApplySafeAreaVerticalBottom()) != wantBottom;
    if (!top && !bottom) return;
    const float topShift = (wantTop ? 1.0f : -1.0f) * in.top;
    const float bottomShift = (wantBottom ? 1.0f : -1.0f) * in.bottom;
    auto* rect = gameObject()->GetComponent<platform::RectTransform>();
    const float lo = rect->anchorMin.y, hi = rect->anchorMax.y;
    Vec2 pos = rect->anchoredPosition();
    if (lo == 1 && hi == 1) {
        if (top) pos.y -= topShift;
    } else if (lo == 0 && hi == 0) {
        if (bottom) pos.y += bottomShift;
    } else if (lo == 0.5f && hi == 0.5f) {
        // Each side contributes half its inset: 60 at the top and 20 at the bottom move the centre
        // down by 20.
        if (top) pos.y -= topShift / 2;
        if (bottom) pos.y += bottomShift / 2;
    } else if (lo != hi) {
        Vec2 omin = rect->offsetMin(), omax = rect->offsetMax();
        if (top) rect->SetOffsetMax({omax.x, omax.y - topShift});
        if (bottom) rect->SetOffsetMin({omin.x, omin.y + bottomShift});
        return;
    }
    rect->SetAnchoredPosition(pos);
}

}  // namespace HALCY::Common
