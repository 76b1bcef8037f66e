#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children that have a RectTransform one after another, from the top (vertical)
// or from the left (horizontal), inside the padding, `spacing` apart, aligned by childAlignment.
// A controlled axis sets each child's size to its preferred size (or, with force expand, to the
// share of the space it is given); an uncontrolled one keeps the child's size. Force expand on
// the stacking axis spreads the free space over the children's slots. The layout runs before
// every raycast and every drawn frame; it anchors the children at the top left.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // Size the children need with padding and spacing, in canvas units.
    Vec2 preferredSize() const;
    void Arrange();

protected:
    explicit LayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;  // 0 horizontal, 1 vertical
};

class HorizontalLayoutGroup : public LayoutGroup {
    JB_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : LayoutGroup(0) {}
};

class VerticalLayoutGroup : public LayoutGroup {
    JB_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : LayoutGroup(1) {}
};

}  // namespace platform
