/*
 * Answers pointer questions from the current EventSystem; while there is none, both answers are
 * false.
 */
#include "platform/ui/UIInput.h"

#include "platform/ui/EventSystem.h"

namespace platform {

bool UIInput::IsPointerOverUI() {
    EventSystem* es = EventSystem::current();
    return es && es->pointerOverUI();
}

bool UIInput::pointerConsumedThisFrame() {
    EventSystem* es = EventSystem::current();
    return es && es->pointerConsumed();
}

}  // namespace platform
