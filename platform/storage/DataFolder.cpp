#include "platform/storage/DataFolder.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

namespace platform {

std::string DataFolder::Default() {
    char* path = SDL_GetPrefPath("", "Jellybox");
    if (!path) return "./";
    std::string out(path);
    SDL_free(path);
    return out;
}

}  // namespace platform
