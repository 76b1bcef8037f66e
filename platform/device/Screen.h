#pragma once

namespace platform {

// Size of the drawable area in pixels (the renderer's output, HiDPI included). The display
// sets it; tests may set it to try other shapes.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace platform
