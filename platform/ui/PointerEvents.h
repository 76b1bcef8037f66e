#pragma once
#include "platform/core/Math.h"

namespace platform {

// The routed pointer: the touch that drives the interface (finger 0, else the first touch).
struct PointerEventData {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 delta;          // since the previous frame
    Vec2 pressPosition;  // where the press began
};

// Implemented by components that take presses. The press goes to the handler nearest the hit
// graphic (on its object or above); the click follows when the pointer lifts over that handler.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // While pressed: whether the pointer is over the handler (for the pressed look).
    virtual void OnPointerInside(bool /*inside*/) {}
};

// Implemented by components that follow drags (scroll views). Once the pointer has moved past
// the drag threshold the drag takes the touch and a press on another handler is cancelled.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

// Implemented by components that take the focus (text fields): the event system selects one at a
// time and deselects it when the pointer presses anything else.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace platform
