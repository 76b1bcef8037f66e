#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "framework/net/HCConcurrentQueue.h"
#include "framework/net/HCWsDecoder.h"
#include "framework/net/HCWsEncoder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace HALCY::Common {

// A Socket.IO client over Engine.IO 3 and a WebSocket, speaking the default namespace only.
// Every callback runs on the frame thread. While connected it keeps the connection alive: an
// Engine.IO ping every pingInterval, and the connection counts as lost when nothing arrives
// within pingInterval + pingTimeout. A server's ping is answered with a pong.
class HCWebSocket : public platform::Behaviour {
public:
    // The handshake of an open packet.
    struct SocketOpenData {
        std::string sid;
        std::vector<std::string> upgrades;
        int pingInterval = 0, pingTimeout = 0, maxPayload = 0;  // milliseconds, bytes
    };

    HCWebSocket() = default;
    HCWebSocket(const HCWebSocket& o) : Behaviour(o) {}  // a copy starts stopped, without listeners

    bool connected = false;
    bool stopped = true;
    platform::Event<> onOpen, onClose, onError;
    platform::Event<const std::string&> onReceived;  // the event's data
    HCWsEncoder encoder;
    HCWsDecoder decoder;
    SocketOpenData openData;
    HCConcurrentQueue<std::string> queueSend, queueReceived;

    virtual void Connect();
    void Close() { StopAll(); }
    bool IsConnected() { return WebSocket_IsConnected(); }

    virtual void StopAll();
    virtual void Disconnected() {}
    virtual void Send(const std::string& data) { queueSend.Enqueue(data); }
    virtual void ConnectAndAddEventListeners() {}
    virtual void RegisterNetworkType() {}
    virtual bool WebSocket_IsConnected() { return connected; }
    virtual void WebSocket_Connect() {}
    virtual void WebSocket_Close() {}
    // False when the message could not be handed to an open connection.
    virtual bool WebSocket_Send(const std::vector<unsigned char>& /*data*/) { return false; }
    virtual bool WebSocket_Send(const std::string& /*data*/) { return false; }

    // ["message", json] as an event; json goes in unchanged.
    void Emit(const std::string& json);
    void EmitPacket(const HCWsPacket& packet);
    void OnMessage(const std::string& data);

protected:
    // Written to the framework's log when "wsLog" is not 0.
    template <class... A>
    static void WsLog(std::string_view format, const A&... args) {
        if (WsLogOn()) HCLogUtility::Log(format, args...);
    }
    static bool WsLogOn();

    // The browser variant's timers. Once the connection opens, PumpQueues waits half a second and
    // then, each frame while not stopped, hands received messages to OnMessage and sends what
    // waits (a message the connection refuses stays first in line for the next frame).
    // CheckConnection looks every 5 seconds of real time: once stopped it closes and ends; while
    // not connected with "wsReconnecct" on, it closes and connects again. Both run in real time, so
    // a paused game keeps its connection.
    platform::Routine PumpQueues();
    platform::Routine CheckConnection();
    static constexpr double kPumpDelaySeconds = 0.5, kCheckSeconds = 5;

    // Heartbeat bookkeeping of the frame thread; false when the connection is lost.
    bool KeepAlive(std::chrono::steady_clock::time_point now);
    void HeardFromServer(std::chrono::steady_clock::time_point now) { lastHeard_ = now; }
    bool handshaken_ = false;

private:
    void HandleOpen(const HCWsPacket& packet);
    void HandlePing(const HCWsPacket& packet);
    void HandleMessage(const HCWsPacket& packet);

    std::chrono::steady_clock::time_point lastHeard_, nextPing_;
};

}  // namespace HALCY::Common
