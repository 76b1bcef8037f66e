#include "platform/device/SoftKeyboard.h"

#include <algorithm>

#include "platform/core/RunState.h"
#include "platform/device/Screen.h"
#include "platform/window/SdlContext.h"

namespace platform {
namespace {
std::optional<int> overrideHeight;
[[maybe_unused]] const bool reset = ResetWhenEngineEnds([] { overrideHeight.reset(); });
}  // namespace

int SoftKeyboard::height() {
    if (overrideHeight) return std::max(0, *overrideHeight);
    SDL_Window* window = sdl::window();
    if (!window || !SDL_HasScreenKeyboardSupport() || !SDL_IsScreenKeyboardShown(window)) return 0;
    // The system shrinks the game's view to what the keyboard leaves visible of the display.
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) return 0;
    int viewWidth = 0, viewHeight = 0;
    SDL_GetWindowSize(window, &viewWidth, &viewHeight);
    if (viewHeight <= 0 || display.h <= viewHeight) return 0;
    return (display.h - viewHeight) * Screen::height() / viewHeight;  // points to pixels
}

void SoftKeyboard::OverrideHeight(std::optional<int> pixels) { overrideHeight = pixels; }

}  // namespace platform
