/*
 * Reports keyboard height changes by polling.
 */
#include "framework/util/SoftKeyboardHelper.h"

#include "framework/util/HCMobileKeyboardUtility.h"

namespace HALCY::Common {

void SoftKeyboardHelper::Update() {
    const int height = HCMobileKeyboardUtility::Height();
    if (height == _kbHeight) return;
    // Stored first, so a listener that reads _kbHeight sees the new value.
    _kbHeight = height;
    KeyboardHeightChanged(height);
}

}  // namespace HALCY::Common
