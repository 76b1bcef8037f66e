/*
 * Keeps the v-sync count and the target rate in two atomics, from which MinFrameSeconds() works
 * out the pacing.
 */
#include "platform/render/FrameRate.h"

#include <atomic>

#include "platform/core/RunState.h"
#include "platform/window/SdlContext.h"

namespace platform {
namespace {

std::atomic<int> vSync{1};
std::atomic<int> target{-1};

// What a run asked for (the lobby's rate, the frame checker's switch) ends with it.
void ResetWhenTheRunEnds() {
    // A function-local static is initialised once, so repeated setter calls register a single
    // reset.
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] {
        vSync = 1;
        target = -1;
    });
}

}  // namespace

int FrameRate::vSyncCount() { return vSync; }

void FrameRate::SetVSyncCount(int count) {
    ResetWhenTheRunEnds();
    vSync = count < 0 ? 0 : count;
    // SDL gets only on or off; a count of 2 is kept but passed on as 1.
    if (SDL_Renderer* r = sdl::renderer()) SDL_RenderSetVSync(r, vSync > 0 ? 1 : 0);
}

int FrameRate::targetFrameRate() { return target; }
void FrameRate::SetTargetFrameRate(int framesPerSecond) {
    ResetWhenTheRunEnds();
    target = framesPerSecond <= 0 ? -1 : framesPerSecond;
}

double FrameRate::MinFrameSeconds() { return vSync == 0 && target > 0 ? 1.0 / target : 0.0; }

}  // namespace platform
