/*
 * Checks the text form of Socket.IO packets with tables, one for each direction and one for input
 * that must be refused. A packet is an engine digit, then for messages a socket digit, an
 * attachment count with a dash, a namespace with a comma, an id and the JSON payload, most of them
 * optional. In packet fields, -1 stands for a number that is absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/net/HCWsDecoder.h"
#include "framework/net/HCWsEncoder.h"

using namespace HALCY::Common;
using E = HCWsEnginePacketType;
using S = HCWsSocketPacketType;

namespace {

TEST(HCWsPacket, Encoding) {
    struct Case {
        HCWsPacket packet;
        const char* text;
    };
    // "4212[1]" reads as 4 for MESSAGE, 2 for EVENT, id 12 and payload [1]. The namespace "/" is
    // left out, while "/chat" is written and closed by a comma.
    const Case cases[] = {
        {HCWsPacket(E::PONG), "3"},
        {HCWsPacket(E::PING), "2"},
        {HCWsPacket(E::MESSAGE, S::EVENT, -1, "/", -1, R"(["message",{"a":1}])"), R"(42["message",{"a":1}])"},
        {HCWsPacket(E::MESSAGE, S::EVENT, -1, "/", 12, "[1]"), "4212[1]"},
        {HCWsPacket(E::MESSAGE, S::BINARY_EVENT, 2, "/", -1, "[1]"), "452-[1]"},
        {HCWsPacket(E::MESSAGE, S::ACK, -1, "/chat", 3, "null"), "43/chat,3"},
        {HCWsPacket(E::MESSAGE, S::DISCONNECT, -1, "", -1, ""), "41"},
    };
    HCWsEncoder encoder;
    for (const Case& c : cases) EXPECT_EQ(encoder.Encode(c.packet), c.text);
    // A packet without an engine type, or a MESSAGE without a socket type, gives no text at all.
    EXPECT_FALSE(encoder.Encode(HCWsPacket()));
    EXPECT_FALSE(encoder.Encode(HCWsPacket(E::MESSAGE)));
}

TEST(HCWsPacket, Decoding) {
    struct Case {
        const char* text;
        E engine;
        S socket;
        int attachments;
        const char* nsp;
        int id;
        const char* json;
    };
    // Fields missing from the text take defaults: namespace "/", -1 for numbers, UNKNOWN for the
    // socket type. In "427" the 7 is an id and not a payload, and in "3probe" everything after the
    // engine digit lands in json.
    const Case cases[] = {
        {R"(4212["message","x"])", E::MESSAGE, S::EVENT, -1, "/", 12, R"(["message","x"])"},
        {"2", E::PING, S::UNKNOWN, -1, "/", -1, ""},
        {"3probe", E::PONG, S::UNKNOWN, -1, "/", -1, "probe"},
        {R"(0{"sid":"s","pingInterval":25000})", E::OPEN, S::UNKNOWN, -1, "/", -1,
         R"({"sid":"s","pingInterval":25000})"},
        {"40", E::MESSAGE, S::CONNECT, -1, "/", -1, ""},
        {"41", E::MESSAGE, S::DISCONNECT, -1, "/", -1, ""},
        {R"(42["ping"])", E::MESSAGE, S::EVENT, -1, "/", -1, R"(["ping"])"},
        {"452-[1]", E::MESSAGE, S::BINARY_EVENT, 2, "/", -1, "[1]"},
        {R"(42/chat,7["a"])", E::MESSAGE, S::EVENT, -1, "/chat", 7, R"(["a"])"},
        {"427", E::MESSAGE, S::EVENT, -1, "/", 7, ""},
    };
    HCWsDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto p = decoder.Decode(c.text);
        // Fatal, because the result is dereferenced below.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->enginePacketType, c.engine);
        EXPECT_EQ(p->socketPacketType, c.socket);
        EXPECT_EQ(p->attachments, c.attachments);
        EXPECT_EQ(p->nsp, c.nsp);
        EXPECT_EQ(p->id, c.id);
        EXPECT_EQ(p->json, c.json);
    }
}

TEST(HCWsPacket, WhatIsNotAPacketIsRefused) {
    // Among them a MESSAGE with no socket type ("4"), an id and an attachment count too large for
    // an int, a binary event without its dash ("452[1]"), and a text one byte over the size limit.
    const std::string cases[] = {
        "",
        "x",
        "7",
        "4",
        "48[1]",
        "4x",
        "4299999999999999999999[1]",
        "45x-[1]",
        "452[1]",
        "4599999999999-[1]",
        std::string(HCWsDecoder::kMaxPacketBytes + 1, '4'),
    };
    for (const std::string& c : cases) {
        // Fresh for each case, so that a message left from the previous one cannot pass the check.
        std::string error;
        // Shortened, so that a failure in the oversized case does not print the whole text.
        EXPECT_FALSE(HCWsDecoder::Parse(c, error)) << c.substr(0, 40);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
