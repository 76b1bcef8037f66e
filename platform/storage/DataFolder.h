#pragma once
#include <string>

namespace platform {

// The user data folder: the store and the log file live there.
class DataFolder {
public:
    // The platform's per-user folder for this game (created when missing), ending in '/';
    // the current folder when the platform has none.
    static std::string Default();
};

}  // namespace platform
