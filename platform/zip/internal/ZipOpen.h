#pragma once
// Internal to platform/zip.
#include <string>

struct zip;

namespace platform::detail {

// zip_open with its error code turned into text: null with "cannot <verb> <path>: <reason>".
zip* OpenZip(const std::string& path, int flags, const char* verb, std::string* error);

}  // namespace platform::detail
