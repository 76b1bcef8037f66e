/*
 * Owns the program's one output: a window with its renderer, or, when headless, a software
 * renderer drawing into a memory surface. Open builds it and hands the handles out through
 * sdl::Publish; Close withdraws them and resets the shared state that the other calls read. Clear
 * and Present do nothing while there is no renderer. A requested screenshot waits in that state
 * until the next Present.
 */
#include "platform/render/Display.h"

#include <SDL2/SDL_image.h>

#include "platform/core/Debug.h"
#include "platform/core/RunState.h"
#include "platform/device/Screen.h"
#include "platform/render/FrameRate.h"
#include "platform/window/SdlContext.h"

namespace platform {
namespace {

struct DisplayState {
    bool open = false;
    bool headless = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;  // headless back buffer
    int width = 0, height = 0;
    std::string pendingScreenshot;
    bool screenshotFailed = false;
};

DisplayState& state() {
    static DisplayState s;
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { Display::Close(); });
    return s;
}

// Kept outside DisplayState, which Close resets, so the count goes up with each successful Open
// and a changed generation tells that the renderer is a new one.
unsigned long long renderersMade = 0;

}  // namespace

Result<> Display::Open(const DisplayOptions& o) {
    DisplayState& s = state();
    if (s.open) Close();
    s.headless = o.headless;
    // Must come before the video subsystem starts, because SDL picks its driver then.
    if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Failure{std::string("no display available (") + SDL_GetError() + "); run with --headless"};
    // Without a desktop SDL falls back to drivers that show nothing; say so instead.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!o.headless &&
        (driver == "dummy" || driver == "offscreen" || driver == "KMSDRM" || driver == "evdev")) {
        // Shut down directly: Close would skip this, as open, renderer and window are all still
        // unset.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Failure{"no display available (no desktop session found); run with --headless"};
    }
    if (o.headless) {
        s.target = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
        s.renderer = s.target ? SDL_CreateSoftwareRenderer(s.target) : nullptr;
    } else {
        s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                    o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (s.window) {
            const Uint32 vsync = FrameRate::vSyncCount() > 0 ? SDL_RENDERER_PRESENTVSYNC : 0;
            s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | vsync);
            // Where no accelerated renderer can be had, a software one is tried, without asking
            // for vsync.
            if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!s.renderer) {
        // The message is taken before Close, whose own SDL calls could replace the error text.
        Failure failure{std::string("cannot create a renderer: ") + SDL_GetError()};
        Close();
        return failure;
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    ++renderersMade;
    s.open = true;
    sdl::Publish(s.window, s.renderer, s.target);
    RefreshOutputSize();
    return {};
}

void Display::Close() {
    DisplayState& s = state();
    // Withdrawn first, so that the published handles never point at destroyed objects. The
    // renderer then goes before the surface or window it draws to.
    sdl::Publish(nullptr, nullptr, nullptr);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.target) SDL_FreeSurface(s.target);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.open || s.renderer || s.window) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Also forgets a waiting screenshot and the failure flag of an earlier one.
    s = DisplayState{};
}

bool Display::isOpen() { return state().open; }
bool Display::headless() { return state().headless; }
unsigned long long Display::generation() { return renderersMade; }
int Display::outputWidth() { return state().width; }
int Display::outputHeight() { return state().height; }

void Display::RefreshOutputSize() {
    DisplayState& s = state();
    if (!s.renderer) return;
    // Asks the renderer, not the window: on a high-DPI display the output can have more pixels
    // than the window's size says.
    SDL_GetRendererOutputSize(s.renderer, &s.width, &s.height);
    Screen::SetSize(s.width, s.height);
}

void Display::Clear(float r, float g, float b) {
    SDL_Renderer* ren = state().renderer;
    if (!ren) return;
    // Channels run from 0 to 1 and the fraction is cut off: 0.5 gives 127.
    SDL_SetRenderDrawColor(ren, static_cast<Uint8>(r * 255), static_cast<Uint8>(g * 255),
                           static_cast<Uint8>(b * 255), 255);
    SDL_RenderClear(ren);
}

void Display::RequestScreenshot(const std::string& path) { state().pendingScreenshot = path; }

bool Display::screenshotFailed() { return state().screenshotFailed; }

void Display::Present() {
    DisplayState& s = state();
    if (!s.renderer) return;
    if (!s.pendingScreenshot.empty()) {
        // Has to happen before SDL_RenderPresent, after which the back buffer's contents can no
        // longer be relied on.
        Result<> saved = SaveScreenshot(s.pendingScreenshot);
        s.screenshotFailed = !saved;
        if (!saved) Debug::LogError(saved.error());
        // Cleared after a failure too, so each request is tried once and not again every frame.
        s.pendingScreenshot.clear();
    }
    SDL_RenderPresent(s.renderer);
}

Result<> Display::SaveScreenshot(const std::string& path) {
    DisplayState& s = state();
    if (!s.renderer) return Failure{"screenshot: no display is open"};
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Stops at the first step that fails, so the error read below belongs to it; a null surface is
    // never touched.
    bool ok =
        shot &&
        SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
        IMG_SavePNG(shot, path.c_str()) == 0;
    Result<> saved;
    if (!ok) saved = Failure{"screenshot " + path + ": " + SDL_GetError()};
    if (shot) SDL_FreeSurface(shot);
    return saved;
}

}  // namespace platform
