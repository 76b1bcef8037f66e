#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

// Raises onClick when a press that began on it is released over it, while interactable.
class Button : public Selectable {
    JB_COMPONENT(Button)
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace platform
