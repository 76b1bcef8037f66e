/*
 * Measures a row or column of child rectangles and places them. Both jobs are written for a main
 * and a cross axis, 0 for width and 1 for height, so the same code serves rows and columns.
 * preferredSize reports the room the children want; Arrange first settles each child's size and
 * slot, then shares out or aligns the free space, and last writes the positions. The control flags
 * decide in both whether a child counts with its preferred or its current size.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// Children that are switched off or have no RectTransform take no room and no spacing.
std::vector<RectTransform*> LaidOutChildren(const SceneObject& o) {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < o.childCount(); ++i) {
        SceneObject* c = o.GetChild(i);
        if (!c->activeSelf()) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// Sums along the main axis and takes the largest across it. Children 100 and 50 wide with spacing
// 10 and padding 5 on each side give a width of 170.
Vec2 LayoutGroup::preferredSize() const {
    bool control[2] = {childControlWidth, childControlHeight};
    float along = 0, across = 0;
    auto children = LaidOutChildren(owner());
    for (RectTransform* c : children) {
        Vec2 pref = LayoutRebuilder::PreferredSize(c->owner());
        Vec2 current = c->size();
        float main = control[axis_] ? Axis(pref, axis_) : Axis(current, axis_);
        float cross = control[1 - axis_] ? Axis(pref, 1 - axis_) : Axis(current, 1 - axis_);
        along += main;
        across = std::max(across, cross);
    }
    if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
    float padX = padding.left + padding.right, padY = padding.top + padding.bottom;
    return axis_ == 0 ? Vec2{along + padX, across + padY} : Vec2{across + padX, along + padY};
}

void LayoutGroup::Arrange() {
    auto* self = owner().GetComponent<RectTransform>();
    auto children = LaidOutChildren(owner());
    if (!self || children.empty()) return;
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    Vec2 size = self->size();
    Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    int main = axis_, cross = 1 - axis_;

    std::vector<Vec2> sizes;
    std::vector<float> slots;
    float used = 0;
    for (RectTransform* c : children) {
        Vec2 pref = LayoutRebuilder::PreferredSize(c->owner());
        Vec2 s = c->size();
        if (control[main]) (main == 0 ? s.x : s.y) = Axis(pref, main);
        // An expanded child fills the inner area but never gets less than its preferred size, so
        // it may overflow.
        if (control[cross])
            (cross == 0 ? s.x : s.y) =
                expand[cross] ? std::max(Axis(pref, cross), Axis(inner, cross)) : Axis(pref, cross);
        sizes.push_back(s);
        slots.push_back(Axis(s, main));
        used += Axis(s, main);
    }
    float gaps = spacing * static_cast<float>(children.size() - 1);
    // Negative when the children do not fit.
    float free = Axis(inner, main) - used - gaps;
    // Each slot gets an equal share: in 300 units, children of 100 and 50 with spacing 10 leave
    // 140, so the slots become 170 and 120. A child whose size is not controlled keeps it and is
    // aligned inside its slot.
    if (expand[main] && free > 0) {
        for (size_t i = 0; i < slots.size(); ++i) {
            slots[i] += free / static_cast<float>(slots.size());
            if (control[main]) (main == 0 ? sizes[i].x : sizes[i].y) = slots[i];
        }
        // The slots now hold the space, so the cursor must not be moved by it again.
        free = 0;
    }
    // Offsets from the inner area's top-left corner, y growing downwards.
    float alignMain = main == 0 ? AnchorFractionX(childAlignment) : 1 - AnchorFractionY(childAlignment);
    // Vertical fractions are turned round to suit offsets that grow downwards.
    float alignCross = cross == 0 ? AnchorFractionX(childAlignment) : 1 - AnchorFractionY(childAlignment);
    // Overflowing children start at the leading edge whatever the alignment.
    float cursor = std::max(0.f, free) * alignMain;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        Vec2 s = sizes[i];
        float inSlot = (slots[i] - Axis(s, main)) * alignMain;
        // Negative for a child larger than the inner area; centred, it sticks out equally on both
        // sides.
        float crossOffset = (Axis(inner, cross) - Axis(s, cross)) * alignCross;
        float x = main == 0 ? cursor + inSlot : crossOffset;
        float y = main == 0 ? crossOffset : cursor + inSlot;
        c->SetAnchors({0, 1}, {0, 1});
        c->sizeDelta = s;
        // The position is that of the child's pivot, with y growing upwards. A child 40 high with
        // pivot 0.5, top padding 10 and y 0 goes to -30.
        c->SetAnchoredPosition(
            {padding.left + x + s.x * c->pivot.x, -(padding.top + y + s.y * (1 - c->pivot.y))});
        // Moves on by the slot and not the child's size, so space shared out above stays between
        // children.
        cursor += slots[i] + spacing;
    }
}

}  // namespace platform
