#pragma once
#include <string>

namespace HALCY::Common {

// One entry as the log collector receives it.
struct FerrinRequest {
    std::string projectName;
    std::string projectVersion;
    std::string logLevel;  // the severity's name: Error, Assert, Warning, Log, Exception
    std::string body;
    std::string callstack;

    // Compact JSON with the fields in declaration order; bytes that are not UTF-8 become U+FFFD.
    std::string ToJson() const;
};

}  // namespace HALCY::Common
