#pragma once
#include "platform/core/Math.h"

namespace platform {

class Graphic;

// Fades a graphic's colour to a target over a duration, linearly, from the frame after it is
// asked; 0 seconds (or no running engine) sets it at once. A new fade of the same graphic
// replaces the running one. The fade pauses while the object is inactive and ends with it.
class ColorFade {
public:
    static void CrossFadeColor(Graphic* graphic, Color target, float duration, bool ignoreTimeScale = true,
                               bool useAlpha = true);
    // Whether a fade of the graphic is still running.
    static bool IsFading(const Graphic* graphic);
};

}  // namespace platform
