#pragma once
#include <string>

namespace platform {

// Text loaded by address: a table, a string table, any text file.
struct TextAsset {
    std::string name;  // the address it was loaded from
    std::string text;
};

}  // namespace platform
