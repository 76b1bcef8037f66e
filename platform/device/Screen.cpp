/*
 * Holds the drawable size as two process-wide numbers, which return to the 750 by 1334 default
 * when the engine ends.
 */
#include "platform/device/Screen.h"

#include "platform/core/RunState.h"

namespace platform {
namespace {
constexpr int kDefaultWidth = 750, kDefaultHeight = 1334;
int screenWidth = kDefaultWidth;
int screenHeight = kDefaultHeight;
[[maybe_unused]] const bool reset = ResetWhenEngineEnds([] {
    screenWidth = kDefaultWidth;
    screenHeight = kDefaultHeight;
});
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::SetSize(int width, int height) {
    // Zero or negative sizes become 1, so neither dimension reads as zero.
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

}  // namespace platform
