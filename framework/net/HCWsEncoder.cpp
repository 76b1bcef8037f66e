/*
 * Writes a packet as the text that HCWsDecoder reads, field by field in the same order: MESSAGE,
 * EVENT, nsp /chat, id 7 and json ["hi"] become 42/chat,7["hi"].
 */
#include "framework/net/HCWsEncoder.h"

#include "framework/log/HCLogUtility.h"

namespace HALCY::Common {

std::optional<std::string> HCWsEncoder::Encode(const HCWsPacket& p) const {
    int engine = static_cast<int>(p.enginePacketType);
    if (engine < 0 || engine > 6) {
        HCLogUtility::LogError("HCWsEncoder: no engine packet type {0}", engine);
        return std::nullopt;
    }
    std::string out = std::to_string(engine);
    // Other engine packets are the digit alone, so a json set on a PING is not sent.
    if (p.enginePacketType != HCWsEnginePacketType::MESSAGE) return out;
    int socket = static_cast<int>(p.socketPacketType);
    if (socket < 0 || socket > 7) {
        HCLogUtility::LogError("HCWsEncoder: no socket packet type {0}", socket);
        return std::nullopt;
    }
    out += std::to_string(socket);
    if (p.socketPacketType == HCWsSocketPacketType::BINARY_EVENT ||
        p.socketPacketType == HCWsSocketPacketType::BINARY_ACK)
        out += std::to_string(p.attachments) + "-";
    // A namespace left out reads back as the default "/".
    if (!p.nsp.empty() && p.nsp != "/") out += p.nsp + ",";
    if (p.id >= 0) out += std::to_string(p.id);
    if (!p.json.empty() && p.json != "null") out += p.json;
    return out;
}

}  // namespace HALCY::Common
