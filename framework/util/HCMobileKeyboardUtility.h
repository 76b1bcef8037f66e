#pragma once
#include "platform/device/SoftKeyboard.h"

namespace HALCY::Common {

class HCMobileKeyboardUtility {
public:
    // Screen pixels the on-screen keyboard covers now, asked afresh on every call; 0 while it is
    // hidden and on platforms without one.
    static int Height() { return platform::SoftKeyboard::height(); }
};

}  // namespace HALCY::Common
