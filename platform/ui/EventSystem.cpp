/*
 * Turns one touch per frame into press, drag, click and selection callbacks on interface
 * components. Process picks the touch, rebuilds layout, raycasts the canvases and then drives
 * Press, the drag steps and Release, in that order. The handlers found at press time stay the
 * receivers for the whole gesture, wherever the finger moves. pointerOverUI and pointerConsumed
 * run Process first, so their answers belong to the current frame.
 */
#include "platform/ui/EventSystem.h"

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/internal/UITree.h"

namespace platform {
namespace {

template <class T>
T* As(const Ref<Component>& r) {
    Component* c = r.get();
    return ComponentCast<T>(c);
}

// The handler nearest the hit object, on it or above it.
template <class T>
Component* FindHandler(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (ComponentCast<T>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

// Prefers the finger being tracked, then finger 0, then the first touch in the list; null only
// when there are no touches.
const Touch* PointerTouch(bool tracking, int finger) {
    const std::vector<Touch>& touches = Input::touches();
    if (tracking)
        for (const Touch& t : touches)
            if (t.fingerId == finger) return &t;
    for (const Touch& t : touches)
        if (t.fingerId == 0) return &t;
    return touches.empty() ? nullptr : &touches.front();
}

}  // namespace

EventSystem::EventSystem(Scene&) {}

EventSystem* EventSystem::current() {
    if (!Engine::Exists()) return nullptr;
    return &Engine::Get().persistentScene().System<EventSystem>();
}

SceneObject* EventSystem::Raycast(Vec2 screen) {
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // Goes through the canvases in reverse, so the front one is tried first and a hit there hides
    // those behind it.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        Vec2 p = canvas.canvasToScreen().Inverse().Apply(screen);
        // Later nodes in the walk replace earlier hits. The clip test uses canvas coordinates,
        // while the rectangle test uses the node's own.
        SceneObject* top = nullptr;
        UITree::Walk(canvas, [&](const UINode& node) {
            if (!node.group.blocksRaycasts || (node.clipped && !node.clip.Contains(p))) return;
            Vec2 local = node.geometry.toCanvas.Inverse().Apply(p);
            if (!node.geometry.rect.Contains(local)) return;
            for (auto* g : node.object->GetComponents<Graphic>())
                if (g->enabled() && g->raycastTarget) top = node.object;
        });
        if (top) return top;
    }
    return nullptr;
}

void EventSystem::Process() {
    if (!Engine::Exists()) return;
    unsigned long long frame = Engine::Get().frameCount();
    if (processedFrame_ == frame) return;
    // Stamped before any handler is called, so a handler that asks pointerOverUI does not start a
    // second pass in the same frame.
    processedFrame_ = frame;

    const Touch* t = PointerTouch(tracking_, finger_);
    if (!t) {
        // The tracked touch vanished without an end phase. It is released as cancelled, so the
        // handler gets its pointer up but no click; the press position stands in for the unknown
        // last one.
        if (tracking_) Release({finger_, pressPosition_, {}, pressPosition_}, nullptr, true);
        consumed_ = over_ = false;
        return;
    }
    // The raycast reads rectangles, so layout changes must be applied first.
    LayoutRebuilder::RebuildAll();
    SceneObject* hit = Raycast(t->position);
    over_ = hit != nullptr;
    PointerEventData e{t->fingerId, t->position, t->deltaPosition, pressPosition_};
    if (t->phase == TouchPhase::Began) {
        if (tracking_) Release(e, nullptr, true);
        e.pressPosition = t->position;
        Press(e, hit);
    } else if (!tracking_ || t->fingerId != finger_) {
        consumed_ = false;  // a touch that began on the play field stays there
        return;
    } else {
        if (!dragging_ && drag_ && Vec2::Distance(t->position, pressPosition_) >= dragThreshold) {
            dragging_ = true;
            if (auto* d = As<DragHandler>(drag_)) d->OnBeginDrag(e);
            // Once a drag starts, a separate press handler gets its pointer up and is forgotten,
            // so releasing over it later gives no click. A component that handles both keeps its
            // press.
            if (press_ && press_.get() != drag_.get()) {
                if (auto* h = As<PointerHandler>(press_)) h->OnPointerUp(e);
                press_.reset();
            }
        }
        if (dragging_ && (e.delta.x != 0 || e.delta.y != 0))
            if (auto* d = As<DragHandler>(drag_)) d->OnDrag(e);
        // Compares handlers, not hit objects, so moving onto a child graphic of the pressed
        // component still counts as inside.
        if (auto* h = As<PointerHandler>(press_))
            h->OnPointerInside(FindHandler<PointerHandler>(hit) == press_.get());
    }
    if (tracking_ && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled))
        Release(e, hit, t->phase == TouchPhase::Canceled);
}

void EventSystem::Press(const PointerEventData& e, SceneObject* hit) {
    tracking_ = true;
    finger_ = e.fingerId;
    consumed_ = hit != nullptr;
    pressPosition_ = e.position;
    dragging_ = false;
    press_ = FindHandler<PointerHandler>(hit);
    drag_ = FindHandler<DragHandler>(hit);
    // Comes before OnPointerDown, so a handler that selects itself there is not deselected again
    // by this press.
    if (selected_ && selected_.get() != press_.get()) SetSelected(nullptr);
    if (auto* h = As<PointerHandler>(press_)) h->OnPointerDown(e);
    // The ref is resolved again because OnPointerDown may have destroyed the component.
    if (auto* h = As<PointerHandler>(press_)) h->OnPointerInside(true);
}

void EventSystem::Release(const PointerEventData& e, SceneObject* hit, bool canceled) {
    // The gesture's state is copied and cleared before any callback, so handlers run with no press
    // or drag left in progress.
    Ref<Component> press = press_, drag = drag_;
    bool dragging = dragging_;
    tracking_ = dragging_ = false;
    press_.reset();
    drag_.reset();
    if (auto* h = As<PointerHandler>(press)) {
        h->OnPointerUp(e);
        bool over = FindHandler<PointerHandler>(hit) == press.get();
        // A click needs a release over the same handler, no cancellation, and a component that
        // survived OnPointerUp.
        if (auto* still = As<PointerHandler>(press); still && !canceled && over) still->OnPointerClick(e);
    }
    if (dragging)
        if (auto* d = As<DragHandler>(drag)) d->OnEndDrag(e);
}

bool EventSystem::pointerOverUI() {
    Process();
    return over_;
}

bool EventSystem::pointerConsumed() {
    Process();
    return consumed_;
}

void EventSystem::SetSelected(Component* c) {
    if (selected_.get() == c) return;
    Ref<Component> old = selected_;
    // Set before OnDeselect runs, so code called from there already sees the new selection, and
    // selecting the same component again returns early.
    selected_ = c;
    if (auto* s = As<SelectHandler>(old)) s->OnDeselect();
    if (auto* s = As<SelectHandler>(selected_)) s->OnSelect();
}

}  // namespace platform
