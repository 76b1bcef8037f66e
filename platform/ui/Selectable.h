#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class Graphic;

// Base of the interactive elements (Button, Toggle, InputField): the interactable flag, joined
// with every canvas group above, and a tint of the target graphic for the pressed and disabled
// looks. A non-interactable element still takes the touch (what is below it gets nothing) but
// does not react.
class Selectable : public Behaviour, public PointerHandler {
public:
    struct ColorBlock {
        Color normalColor = Color::white();
        Color pressedColor{0.784f, 0.784f, 0.784f, 1};
        Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic on the same object when empty
    ColorBlock colors;

    bool IsInteractable() const;
    // Held down with the pointer over it.
    bool isPressed() const { return pointerDown_ && pointerInside_; }

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerInside(bool inside) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& o);
    void RefreshTint();

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace platform
