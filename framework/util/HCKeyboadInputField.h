#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace HALCY::Common {

// Keeps an input field clear of the on-screen keyboard: while the keyboard shows, the bottom
// anchor of rectTransform (the panel holding the field; this object's rectangle unless set)
// rises to the keyboard's top, less 0.3 of the panel's height, so the field sits just above it;
// when the keyboard goes, the bottom anchor returns to 0.
class HCKeyboadInputField : public platform::Behaviour {
    JB_COMPONENT(HCKeyboadInputField)
public:
    platform::Ref<platform::RectTransform> rectTransform;
    float OriginHeight = 0;  // the panel's height before any keyboard moved it, canvas units
    int _kbHeight = 0;
    bool bVisibleVK = false;

    void Awake() override;
    void Update() override;
};

}  // namespace HALCY::Common
