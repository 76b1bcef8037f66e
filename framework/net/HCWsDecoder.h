#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/log/HCLogUtility.h"
#include "framework/net/HCWsPacket.h"

namespace HALCY::Common {

// Reads packets from the network, so every input is untrusted: anything that is not a packet,
// or longer than kMaxPacketBytes, is refused.
class HCWsDecoder {
public:
    static constexpr size_t kMaxPacketBytes = 1u << 20;

    // None, with the reason in the framework's error log, for what is not a packet.
    std::optional<HCWsPacket> Decode(std::string_view data) const {
        std::string error;
        std::optional<HCWsPacket> packet = Parse(data, error);
        if (!packet) HCLogUtility::LogError("HCWsDecoder: {0}", error);
        return packet;
    }
    // The same without logging; error tells why when the result is none.
    static std::optional<HCWsPacket> Parse(std::string_view data, std::string& error);
};

}  // namespace HALCY::Common
