#pragma once
#include "platform/core/Component.h"

namespace platform {

// Clips drawing and touches of everything below its object to its rectangle (axis-aligned
// bounds). A scroll view's viewport carries one.
class RectMask : public Component {
    JB_COMPONENT(RectMask)
};

}  // namespace platform
