#pragma once
#include <string>

#include "platform/core/Math.h"

namespace platform {

// Immediate-mode labels and buttons placed by rectangle, for the developer overlays' OnGUI.
// Rectangles are output pixels from the top-left (x, y, width, height); sizes are pixels. Outside
// an immediate-mode GUI frame (no display, headless without the pass) they draw nothing and a
// button is never pressed.
class GuiWidgets {
public:
    static void Label(const Rect& rect, const std::string& text, Color color, int fontSize);
    // True on the frame the button was clicked.
    static bool Button(const Rect& rect, const std::string& text, Color color, int fontSize);
};

}  // namespace platform
