#pragma once
#include "platform/core/Result.h"

namespace platform {

// The mixer: one output device with 32 mixing channels, shared by every AudioSource. Headless
// runs use SDL's dummy driver, which mixes in real time and plays nothing.
class Audio {
public:
    static constexpr int kChannels = 32;

    // Opens the device once; later calls succeed at once. A window without a usable sound
    // device falls back to the dummy driver with a logged warning. Fails only when not even
    // that works.
    static Result<> Open();
    // Stops every channel, forgets cached clips and closes the device.
    static void Close();
    static bool isOpen();

    // Output format, valid while open.
    static int frequency();
    static int bytesPerSecond();
};

}  // namespace platform
