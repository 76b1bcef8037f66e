/*
 * Shows a message box through SDL and falls back to the log when there is no window or SDL reports
 * an error.
 */
#include "platform/device/NativeAlert.h"

#include <SDL2/SDL.h>

#include "platform/core/Debug.h"
#include "platform/window/SdlContext.h"

namespace platform {
namespace {

std::string title_, message_;

}  // namespace

void NativeAlert::Show(const std::string& title, const std::string& message) {
    // Stored before the box opens, since the call below does not return until the player closes
    // it.
    title_ = title;
    message_ = message;
    SDL_Window* window = sdl::window();
    if (!window ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window) != 0)
        Debug::Log("Alert: " + title + " - " + message);
}

const std::string& NativeAlert::lastTitle() { return title_; }
const std::string& NativeAlert::lastMessage() { return message_; }

}  // namespace platform
