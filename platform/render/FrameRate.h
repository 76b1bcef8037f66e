#pragma once

namespace platform {

// How often frames run: v-sync (a count of display refreshes per frame, 0 = off) and a target
// frame rate that paces the loop while v-sync is off (-1 = as fast as the loop goes). Headless
// runs follow the manual clock and ignore both. Both return to their defaults when the engine
// ends.
class FrameRate {
public:
    static int vSyncCount();
    // Applied to the open display's renderer at once, and to every display opened later.
    static void SetVSyncCount(int count);
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // The least time a frame should take: 1 / target while v-sync is off and a target is set,
    // else 0 (no pacing).
    static double MinFrameSeconds();
};

}  // namespace platform
