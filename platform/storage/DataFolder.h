#pragma once
#include <string>

namespace platform {

// The user data folder: the store and the log file live there.
class DataFolder {
public:
    // The platform's per-user folder for this game (created when missing), ending in '/';
    // the current folder when the platform has none.
    static std::string Default();
    // The folder this run keeps its data in: the one set with Use (the command line's --data-dir),
    // else Default(). Ends in '/'.
    static std::string Current();
    static void Use(std::string folder);
};

}  // namespace platform
