/*
 * Splits one text packet into its fields from left to right. Each step cuts what it has read off
 * the front of rest, so the steps must keep the order of the wire: engine digit, socket digit,
 * attachment count, namespace, id, payload. For example, 42/chat,7["hi"] gives MESSAGE, EVENT, nsp
 * /chat, id 7 and json ["hi"]. A refusal returns nullopt with the reason in error.
 */
#include "framework/net/HCWsDecoder.h"

#include <charconv>

namespace HALCY::Common {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits at the front of text, taken off it. False when it does not fit an int.
bool TakeNumber(std::string_view& text, int& value) {
    size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    // from_chars reports a number beyond int, such as 99999999999, and also an empty run, so an
    // attachment count without digits is refused too.
    auto [end, ec] = std::from_chars(text.data(), text.data() + n, value);
    if (ec != std::errc() || end != text.data() + n) return false;
    text.remove_prefix(n);
    return true;
}

}  // namespace

std::optional<HCWsPacket> HCWsDecoder::Parse(std::string_view data, std::string& error) {
    if (data.empty()) return error = "empty packet", std::nullopt;
    if (data.size() > kMaxPacketBytes)
        return error = "packet of " + std::to_string(data.size()) + " bytes is too large", std::nullopt;
    if (!IsDigit(data[0]) || data[0] > '6') return error = "unknown engine packet type", std::nullopt;
    HCWsPacket packet(static_cast<HCWsEnginePacketType>(data[0] - '0'));
    std::string_view rest = data.substr(1);
    if (packet.enginePacketType != HCWsEnginePacketType::MESSAGE) {
        // The open packet's handshake (and a ping's probe) follow the type digit directly.
        packet.json = std::string(rest);
        return packet;
    }
    if (rest.empty() || !IsDigit(rest[0]) || rest[0] > '7')
        return error = "unknown socket packet type", std::nullopt;
    packet.socketPacketType = static_cast<HCWsSocketPacketType>(rest[0] - '0');
    rest.remove_prefix(1);
    if (packet.socketPacketType == HCWsSocketPacketType::BINARY_EVENT ||
        packet.socketPacketType == HCWsSocketPacketType::BINARY_ACK) {
        if (!TakeNumber(rest, packet.attachments) || rest.empty() || rest[0] != '-')
            return error = "bad attachment count", std::nullopt;
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest[0] == '/') {
        // Without a comma the namespace takes all that is left: 40/chat has nsp /chat and no
        // payload.
        size_t comma = rest.find(',');
        packet.nsp = std::string(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (!rest.empty() && IsDigit(rest[0]) && !TakeNumber(rest, packet.id))
        return error = "acknowledgement id out of range", std::nullopt;
    // The shortest object or array, {} or [], has two characters; a single one left over is
    // dropped.
    if (rest.size() >= 2) packet.json = std::string(rest);
    return packet;
}

}  // namespace HALCY::Common
