#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class RectTransform;

// A scroll view: dragging moves `content` inside `viewport` (its own rectangle when empty) on
// the enabled axes, never past the content's edges; released, it glides on and slows down.
// The normalized position is 0..1 per axis: 0 shows the content's left or bottom end, 1 its
// right or top end. Touches on the content's buttons become drags once they move past the
// event system's threshold. The view needs a raycast target (an image, even a clear one) to
// take drags that start between items. The mouse wheel over the view scrolls it too (turned up,
// it shows what lies above).
class ScrollRect : public Behaviour, public DragHandler {
    JB_COMPONENT(ScrollRect)
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    float scrollSensitivity = 50;     // canvas units per notch of the mouse wheel over the view
    Event<Vec2> onValueChanged;       // the normalized position, after every move

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    Vec2 velocity() const { return velocity_; }  // canvas units per second
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity_ = {}; }
    // Moves the content by a distance in canvas units, within its edges.
    void ScrollBy(Vec2 delta);

    void Update() override;
    void LateUpdate() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    RectTransform* View() const;
    float PixelsPerUnit() const;
    // Moves the content by delta (canvas units) and keeps it inside; the part that was stopped
    // by an edge is left out of the result.
    Vec2 MoveContent(Vec2 delta);

    bool dragging_ = false;
    Vec2 velocity_;
    Vec2 lastPosition_;  // content centre at the previous frame of a drag
};

}  // namespace platform
