/*
 * Forwards a click to onClick only while the button is active, enabled and interactable.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick();
}

}  // namespace platform
