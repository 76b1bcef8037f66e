#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// Immediate-mode widgets for the developer overlays' OnGUI, so that nothing above the platform
// needs the GUI library's headers. Rectangles are output pixels from the top-left (x, y, width,
// height). Outside an immediate-mode GUI frame (no display, headless without the pass) they draw
// nothing, a button is never pressed and a panel is never open.
class GuiWidgets {
public:
    static void Label(const Rect& rect, const std::string& text, Color color, int fontSize);
    // True on the frame the button was clicked.
    static bool Button(const Rect& rect, const std::string& text, Color color, int fontSize);

    // A panel laid out top to bottom inside `area`, in design units that are `scale` pixels each
    // (text `fontSize` units high). Everything between BeginPanel and EndPanel goes into it;
    // EndPanel is called whatever BeginPanel returned.
    static bool BeginPanel(const std::string& id, const Rect& area, float scale, float fontSize);
    static void EndPanel();
    // A framed box that scrolls its contents (the mouse wheel over it too); size in design
    // units, 0 for the rest of the panel. EndBox closes it.
    static void BeginBox(const std::string& id, Vec2 size);
    static void EndBox();
    // The next widget goes on the same line as the last one.
    static void SameLine();
    static void Space(float units);
    // Plain text, never markup; wraps at the box's edge.
    static void Text(const std::string& text, Color color);
    // A label of a fixed width (0: as wide as the text) on the current line.
    static void FixedLabel(const std::string& text, float width);
    // A one-line field bound to `text`; width 0 takes the rest of the line minus `reserve`.
    static void TextField(const std::string& id, std::string& text, float width, float reserve = 0);
    // True on the frame the button was clicked; width 0 takes the whole line.
    static bool PanelButton(const std::string& text, Vec2 size, Color color = Color::white());

    // The buttons drawn by the last GUI pass where they can be pressed, with their screen
    // rectangles (pixels, origin bottom-left, as touches are given), for scripts and tests.
    struct Control {
        std::string text;
        Rect screenRect;
    };
    static const std::vector<Control>& controls();
    // Called by the GUI pass as it starts.
    static void BeginFrame();
};

}  // namespace platform
