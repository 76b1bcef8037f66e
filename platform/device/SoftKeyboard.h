#pragma once
#include <optional>

namespace platform {

// The on-screen keyboard. Its height is the part of the screen it covers, in screen pixels: while
// it shows, the screen's height minus the height the system leaves visible to the game's view;
// otherwise 0. Desktops have no on-screen keyboard, so there it is always 0.
class SoftKeyboard {
public:
    static int height();
    // Tests and headless runs: a keyboard of this height (0 is no keyboard) until cleared with nullopt.
    static void OverrideHeight(std::optional<int> pixels);
};

}  // namespace platform
