#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace platform {

// Base64 with the standard alphabet and '=' padding.
class Base64 {
public:
    static std::string Encode(ByteView bytes);
    // Whitespace is skipped; anything else outside the alphabet, or a length that is not a whole
    // number of quads, gives nullopt.
    [[nodiscard]] static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace platform
