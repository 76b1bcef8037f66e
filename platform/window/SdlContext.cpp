/*
 * Holds one process-wide set of SDL pointers, which Publish replaces as a whole and the getters
 * hand out without owning, so callers should fetch them again after each Publish.
 */
#include "platform/window/SdlContext.h"

namespace platform::sdl {
namespace {

struct Context {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;
};

Context context;

}  // namespace

SDL_Window* window() { return context.window; }
SDL_Renderer* renderer() { return context.renderer; }
SDL_Surface* target() { return context.target; }

void Publish(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* target) {
    context = Context{window, renderer, target};
}

}  // namespace platform::sdl
