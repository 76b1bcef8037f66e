#pragma once
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Math.h"

namespace HALCY::Common {

// One line of the console. The severity's mark is a colour: the window draws it as a small
// square before the text.
struct HCConsoleLogEntry {
    std::string logString;
    std::string stackTrace;
    platform::Color logTypeSpriteRepresentation;

    std::string ToString() const { return logString + "\n" + stackTrace; }
};

// A line as the engine's log handed it over, waiting for the frame thread.
struct HCQueuedConsoleLogEntry {
    std::string logString;
    std::string stackTrace;
    platform::LogType logType = platform::LogType::Log;
};

}  // namespace HALCY::Common
