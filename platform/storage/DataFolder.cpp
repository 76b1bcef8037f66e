/*
 * Resolves the folder for the user's data: the string set with Use wins, and while that is empty,
 * Current asks SDL for the per-user folder again on each call.
 */
#include "platform/storage/DataFolder.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

namespace platform {
namespace {

std::string& chosen() {
    static std::string folder;
    return folder;
}

}  // namespace

std::string DataFolder::Default() {
    char* path = SDL_GetPrefPath("", "Jellybox");
    if (!path) return "./";
    std::string out(path);
    SDL_free(path);
    return out;
}

std::string DataFolder::Current() { return chosen().empty() ? Default() : chosen(); }

void DataFolder::Use(std::string folder) {
    // "saves" becomes "saves/"; an empty string stays empty, which puts Current back on Default.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    chosen() = std::move(folder);
}

}  // namespace platform
