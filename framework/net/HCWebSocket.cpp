/*
 * Turns socket text into packets and events, and outgoing events into queued text. Received text
 * goes through OnMessage, which decodes it and picks a handler by engine packet type; outgoing
 * packets are encoded and put on the send queue. PumpQueues drains both queues on the frame
 * thread, while CheckConnection and KeepAlive watch the link. The stopped flag ends both routines,
 * and the heartbeat begins only after an open packet.
 */
#include "framework/net/HCWebSocket.h"

#include <nlohmann/json.hpp>

#include "framework/log/HCConfigSystem.h"
#include "platform/core/Format.h"
#include "platform/json/Json.h"

namespace HALCY::Common {

bool HCWebSocket::WsLogOn() {
    return HCConfigSystem::IsCreateSingleton() && HCConfigSystem::Instance()->wsLog.intValue != 0;
}

void HCWebSocket::Connect() {
    // Cleared first, because the routines end when they find it set.
    stopped = false;
    ConnectAndAddEventListeners();
}

void HCWebSocket::StopAll() {
    WebSocket_Close();
    connected = false;
    stopped = true;
    handshaken_ = false;
    // Messages not yet sent or handled are discarded.
    queueSend.Clear();
    queueReceived.Clear();
}

// The argument must already be JSON text: {"a":1} gives ["message",{"a":1}], while a plain string
// has to bring its own quotes.
void HCWebSocket::Emit(const std::string& json) {
    EmitPacket(HCWsPacket(HCWsEnginePacketType::MESSAGE, HCWsSocketPacketType::EVENT, -1, "/", -1,
                          platform::FormatOrRaw("[\"{0}\",{1}]", "message", json)));
}

void HCWebSocket::EmitPacket(const HCWsPacket& packet) {
    WsLog("Send: ({0}, {1}, {2})", static_cast<int>(packet.enginePacketType),
          static_cast<int>(packet.socketPacketType), packet.json);
    // A packet the encoder rejects is dropped; otherwise Send only queues the text.
    if (auto text = encoder.Encode(packet)) Send(*text);
}

void HCWebSocket::OnMessage(const std::string& data) {
    std::optional<HCWsPacket> packet = decoder.Decode(data);
    if (!packet) return;
    switch (packet->enginePacketType) {
        case HCWsEnginePacketType::OPEN: HandleOpen(*packet); break;
        case HCWsEnginePacketType::PING: HandlePing(*packet); break;
        case HCWsEnginePacketType::MESSAGE: HandleMessage(*packet); break;
        default: break;
    }
}

void HCWebSocket::HandleOpen(const HCWsPacket& packet) {
    // With exceptions off, malformed text yields a discarded value, which fails the object test
    // below just as an array does.
    nlohmann::json doc = nlohmann::json::parse(packet.json, nullptr, false);
    if (!doc.is_object()) {
        HCLogUtility::LogError("HCWebSocket: the open packet holds no handshake");
        return;
    }
    SocketOpenData d;
    // A missing key or a non-integer such as 25000.0 counts as 0.
    auto number = [&](const char* key) {
        auto it = doc.find(key);
        return it != doc.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
    };
    d.sid = platform::JsonString(doc, "sid");
    if (auto it = doc.find("upgrades"); it != doc.end() && it->is_array())
        for (auto& u : *it)
            if (u.is_string()) d.upgrades.push_back(u.get<std::string>());
    // Out-of-range timings are clamped to a day; a negative one counts as none.
    auto clampMs = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, 86'400'000)); };
    d.pingInterval = clampMs(number("pingInterval"));
    d.pingTimeout = clampMs(number("pingTimeout"));
    d.maxPayload = static_cast<int>(std::clamp<int64_t>(number("maxPayload"), 0, INT32_MAX));
    openData = std::move(d);
    WsLog("Open: sid({0}) pingInterval({1}) pingTimeout({2}) maxPayload({3})", openData.sid,
          openData.pingInterval, openData.pingTimeout, openData.maxPayload);
    // The handshake data and both heartbeat times are set before onOpen, so listeners see a
    // finished state.
    handshaken_ = true;
    auto now = std::chrono::steady_clock::now();
    lastHeard_ = now;
    nextPing_ = now + std::chrono::milliseconds(openData.pingInterval);
    onOpen();
}

void HCWebSocket::HandlePing(const HCWsPacket&) { EmitPacket(HCWsPacket(HCWsEnginePacketType::PONG)); }

void HCWebSocket::HandleMessage(const HCWsPacket& packet) {
    WsLog("Receive: ({0}, {1}, {2})", static_cast<int>(packet.enginePacketType),
          static_cast<int>(packet.socketPacketType), packet.json);
    // Handling continues after this, so a disconnect packet that carries data still raises
    // onReceived.
    if (packet.socketPacketType == HCWsSocketPacketType::DISCONNECT) {
        HCLogUtility::Log("MESSAGE DISCONNECT is called");
        Disconnected();
    }
    if (packet.json.empty()) return;
    size_t comma = packet.json.find(',');
    std::string payload;
    // Drops the event name and the closing bracket: ["message",{"a":1}] has 19 characters with the
    // comma at 10, so 7 remain, {"a":1}. Without a comma the payload stays empty.
    if (comma != std::string::npos) payload = packet.json.substr(comma + 1, packet.json.size() - comma - 2);
    onReceived(payload);
}

platform::Routine HCWebSocket::PumpQueues() {
    co_await platform::WaitRealtime(kPumpDelaySeconds);
    while (!stopped) {
        // A message's listener may stop the socket; what is left then waits for nobody.
        while (!stopped)
            if (auto message = queueReceived.TryDequeue())
                OnMessage(*message);
            else
                break;
        // Sending comes after receiving, so a pong queued by OnMessage can leave in the same
        // frame.
        while (!stopped)
            if (auto message = queueSend.TryDequeue()) {
                if (WebSocket_Send(*message)) continue;
                // Anything queued meanwhile lies behind this message, so the order holds. Leaving
                // the loop avoids retrying it endlessly within one frame.
                queueSend.PushFront(std::move(*message));
                break;
            } else {
                break;
            }
        co_await platform::NextFrame();
    }
}

platform::Routine HCWebSocket::CheckConnection() {
    while (true) {
        co_await platform::WaitRealtime(kCheckSeconds);
        if (stopped) {
            WebSocket_Close();
            co_return;
        }
        // An attempt still not connected at the next look is closed and started afresh, with no
        // limit on the number of tries.
        if (!WebSocket_IsConnected() && HCConfigSystem::Instance()->wsReconnecct.intValue != 0) {
            WebSocket_Close();
            WebSocket_Connect();
            WsLog("reconnecting");
        }
    }
}

bool HCWebSocket::KeepAlive(std::chrono::steady_clock::time_point now) {
    if (!handshaken_ || openData.pingInterval <= 0) return true;
    // With an interval of 25000 and a timeout of 5000, more than 30 seconds of silence means lost.
    // The day limit on each value keeps this int sum from overflowing.
    if (now - lastHeard_ > std::chrono::milliseconds(openData.pingInterval + openData.pingTimeout))
        return false;
    if (now >= nextPing_) {
        // Counted from now, not from the missed time, so a long frame causes one ping and not a
        // burst.
        nextPing_ = now + std::chrono::milliseconds(openData.pingInterval);
        EmitPacket(HCWsPacket(HCWsEnginePacketType::PING));
    }
    return true;
}

}  // namespace HALCY::Common
