#include "platform/device/Screen.h"

namespace platform {
namespace {
int screenWidth = 750;
int screenHeight = 1334;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::SetSize(int width, int height) {
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

}  // namespace platform
