#pragma once
#include <string>

#include "platform/core/Result.h"
#include "platform/crypto/Bytes.h"

namespace platform {

// Writes a whole file so that readers see either the old file or the complete new one: the bytes
// go to `path` + ".part", are flushed to the disk, and only then renamed over `path`. A crash
// part-way leaves at most the ".part" file, which callers clean up on their next start.
Result<> WriteFileAtomically(const std::string& path, ByteView data);

}  // namespace platform
