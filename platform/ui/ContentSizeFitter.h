#pragma once
#include "platform/core/Component.h"

namespace platform {

// Sizes its own rectangle to the preferred size of what is on the object: a layout group's
// children, else a text's extent or an image's native size. Nested fitters resolve bottom-up.
class ContentSizeFitter : public Component {
    JB_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
};

}  // namespace platform
