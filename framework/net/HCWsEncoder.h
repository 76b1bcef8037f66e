#pragma once
#include <optional>
#include <string>

#include "framework/net/HCWsPacket.h"

namespace HALCY::Common {

class HCWsEncoder {
public:
    // The packet's text; none (with the error in the framework's error log) for a type that
    // has no digit.
    std::optional<std::string> Encode(const HCWsPacket& packet) const;
};

}  // namespace HALCY::Common
