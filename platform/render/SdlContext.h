#pragma once
// Internal to platform/: the SDL objects behind Display, for the render, UI and GUI modules.
#include <SDL2/SDL.h>

namespace platform::sdl {

SDL_Window* window();      // nullptr when headless
SDL_Renderer* renderer();  // nullptr when no display is open
SDL_Surface* target();     // the headless back buffer the software renderer draws into; nullptr with a window

}  // namespace platform::sdl
