#pragma once
#include <string>

#include "platform/core/Result.h"

namespace platform {

struct DisplayOptions {
    bool headless = false;  // SDL's dummy drivers and a software renderer on an off-screen surface
    int width = 450;        // window size in screen points (headless: pixels)
    int height = 800;
    std::string title = "Jellybox";
};

// The window (or off-screen surface) and its renderer. One at a time.
class Display {
public:
    // Opens SDL video and the renderer; a failure has a one-line reason.
    static Result<> Open(const DisplayOptions& options);
    static void Close();
    static bool isOpen();
    static bool headless();
    // Counts renderers made so far; a texture made under another count belongs to a closed one.
    static unsigned long long generation();

    // Output size in pixels (HiDPI included); also published as Screen's size.
    static int outputWidth();
    static int outputHeight();
    static void RefreshOutputSize();

    static void Clear(float r, float g, float b);
    // Writes the screenshot asked for, if any, then shows the frame.
    static void Present();
    static void RequestScreenshot(const std::string& path);
    // Whether the last screenshot asked for could not be written (logged).
    static bool screenshotFailed();
    // Writes the current back buffer as PNG now.
    static Result<> SaveScreenshot(const std::string& path);
};

}  // namespace platform
