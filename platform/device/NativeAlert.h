#pragma once
#include <string>

namespace platform {

// A system message box over the game's window, with one button; it blocks until dismissed.
// Without a window (headless) the alert is only logged. The last alert asked for is kept.
class NativeAlert {
public:
    static void Show(const std::string& title, const std::string& message);
    static const std::string& lastTitle();
    static const std::string& lastMessage();
};

}  // namespace platform
