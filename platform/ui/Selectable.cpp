/*
 * Tracks whether an element is pressed and tints its graphic to match. Pointer events set two
 * flags, and RefreshTint lets disabled win over pressed and pressed over normal. Update refreshes
 * too, so a changed interactable flag or canvas group shows without a pointer event.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform {

// The pointer flags are not copied, so a copy of a pressed element starts unpressed.
Selectable::Selectable(const Selectable& o)
    : Behaviour(o),
      PointerHandler(o),
      interactable(o.interactable),
      targetGraphic(o.targetGraphic),
      colors(o.colors) {}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(owner()).interactable;
}

void Selectable::Update() {
    if (EventSystem* es = EventSystem::current()) es->Process();
    RefreshTint();
}

void Selectable::OnDisable() {
    // Clearing both flags keeps a press from surviving until the element is enabled again.
    pointerDown_ = pointerInside_ = false;
    if (Graphic* g = targetGraphic ? targetGraphic.get() : owner().GetComponent<Graphic>())
        g->SetStateTint(Color::white());
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pointerDown_ = true;
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    RefreshTint();
}

void Selectable::OnPointerInside(bool inside) {
    pointerInside_ = inside;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic ? targetGraphic.get() : owner().GetComponent<Graphic>();
    if (!g) return;
    if (!IsInteractable())
        g->SetStateTint(colors.disabledColor);
    else if (isPressed())
        g->SetStateTint(colors.pressedColor);
    else
        g->SetStateTint(colors.normalColor);
}

}  // namespace platform
