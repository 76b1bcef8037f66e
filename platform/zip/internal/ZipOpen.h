#pragma once
// Internal to platform/zip.
#include <string>

#include "platform/core/Result.h"

struct zip;

namespace platform::detail {

// zip_open with its error code turned into text: "cannot <verb> <path>: <reason>".
Result<zip*> OpenZip(const std::string& path, int flags, const char* verb);

}  // namespace platform::detail
