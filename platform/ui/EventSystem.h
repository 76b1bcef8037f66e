#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class Component;
class SceneObject;

// The single pointer router of the running engine (it lives in its persistent scene). Once a
// frame, on first use, it lays out the canvases, raycasts the pointer touch and sends presses,
// drags and clicks to the handlers it hit. A touch that began on the interface stays the
// interface's until it ends; game code asks UIInput before treating a touch as its own.
// Interactive components, UIInput queries and the interface pass drive it.
class EventSystem final : public SceneSystem {
public:
    explicit EventSystem(Scene& persistent);

    // The running engine's router, made on first use; nullptr without an engine.
    static EventSystem* current();

    // Routes this frame's pointer; later calls in the same frame do nothing.
    void Process();

    // The topmost raycast target under a screen point: highest canvas sorting order first, then
    // the last drawn; nullptr over nothing.
    static SceneObject* Raycast(Vec2 screen);

    bool pointerOverUI();
    bool pointerConsumed();

    // The focused component (a text field being edited); empty when none. Pressing elsewhere
    // clears it.
    Component* selected() const { return selected_.get(); }
    void SetSelected(Component* c);

    float dragThreshold = 10;  // pixels

private:
    void Press(const PointerEventData& e, SceneObject* hit);
    void Release(const PointerEventData& e, SceneObject* hit, bool canceled);

    unsigned long long processedFrame_ = 0;
    bool tracking_ = false;
    int finger_ = -1;
    bool consumed_ = false;
    bool over_ = false;
    bool dragging_ = false;
    Vec2 pressPosition_;
    Ref<Component> press_;
    Ref<Component> drag_;
    Ref<Component> selected_;
};

}  // namespace platform
