#pragma once
// The SDL objects of the open display, for the platform modules that draw on it, read its events or
// use its window (render, ui, gui, input, device). Display publishes them as it opens and closes;
// this module sits below all of those, so none of them includes another for it.
#include <SDL2/SDL.h>

namespace platform::sdl {

SDL_Window* window();      // nullptr when headless
SDL_Renderer* renderer();  // nullptr when no display is open
SDL_Surface* target();     // the headless back buffer the software renderer draws into; nullptr with a window

// Display's alone: the objects it opened, or all nullptr once it closes.
void Publish(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* target);

}  // namespace platform::sdl
