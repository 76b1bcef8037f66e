#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace HALCY::Common {

// Watches the on-screen keyboard and tells when the screen pixels it covers change (0: gone).
class SoftKeyboardHelper : public platform::Behaviour {
    JB_COMPONENT(SoftKeyboardHelper)
public:
    SoftKeyboardHelper() = default;
    SoftKeyboardHelper(const SoftKeyboardHelper& o) : Behaviour(o) {}  // a copy has no listeners

    platform::Event<int> KeyboardHeightChanged;
    int _kbHeight = 0;

    void Update() override;
};

}  // namespace HALCY::Common
