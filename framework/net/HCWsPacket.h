/*
 * Holds the fields of a packet as they pass between HCWsDecoder and HCWsEncoder. The enum values
 * from 0 up are the digits on the wire, cast directly in both directions, so they must not be
 * renumbered; UNKNOWN has no digit.
 */
#pragma once
#include <string>
#include <utility>

namespace HALCY::Common {

enum class HCWsEnginePacketType {
    UNKNOWN = -1,
    OPEN = 0,
    CLOSE = 1,
    PING = 2,
    PONG = 3,
    MESSAGE = 4,
    UPGRADE = 5,
    NOOP = 6
};

enum class HCWsSocketPacketType {
    UNKNOWN = -1,
    CONNECT = 0,
    DISCONNECT = 1,
    EVENT = 2,
    ACK = 3,
    ERROR = 4,
    BINARY_EVENT = 5,
    BINARY_ACK = 6,
    CONTROL = 7
};

// One Socket.IO packet over Engine.IO.
struct HCWsPacket {
    HCWsPacket() = default;
    explicit HCWsPacket(HCWsEnginePacketType engine) : enginePacketType(engine) {}
    HCWsPacket(HCWsEnginePacketType engine, HCWsSocketPacketType socket, int attachments, std::string nsp,
               int id, std::string json)
        : enginePacketType(engine),
          socketPacketType(socket),
          attachments(attachments),
          nsp(std::move(nsp)),
          id(id),
          json(std::move(json)) {}

    HCWsEnginePacketType enginePacketType = HCWsEnginePacketType::UNKNOWN;
    HCWsSocketPacketType socketPacketType = HCWsSocketPacketType::UNKNOWN;
    // Read and written only for BINARY_EVENT and BINARY_ACK; after decoding any other type it is
    // still -1.
    int attachments = -1;
    std::string nsp = "/";
    int id = -1;  // acknowledgement id; -1: none
    std::string json;
};

}  // namespace HALCY::Common
