#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "framework/net/HCWebSocket.h"
#include "platform/net/WebSocket.h"

namespace HALCY::Common {

// The device variant: a WebSocket to the "wsIp" setting + "/socket.io/?EIO=3&transport=websocket",
// kept connected while not stopped: a failed attempt is logged ("Connect error : ...") and tried
// again a second later, a closed or lost connection at once. The connection's events are raised
// on the frame thread; nothing here waits on the network. wss:// peers are verified against
// caFile's CA certificates (empty: the system's).
class HCWebSocketNonWebGL : public HCWebSocket {
    JB_COMPONENT(HCWebSocketNonWebGL)

public:
    static constexpr const char* kPath = "/socket.io/?EIO=3&transport=websocket";

    HCWebSocketNonWebGL() = default;
    HCWebSocketNonWebGL(const HCWebSocketNonWebGL& o) : HCWebSocket(o), caFile(o.caFile) {}
    ~HCWebSocketNonWebGL() override;

    // PEM; the default comes from JELLYBOX_WS_CA_FILE.
    std::string caFile = DefaultCaFile();
    std::unique_ptr<platform::WebSocket> ws;
    std::atomic<int> isStopped{0}, isConnectCalled{0};
    std::atomic<int> sleepTime{0};  // milliseconds before the next attempt

    void Connect() override;
    void ConnectAndAddEventListeners() override;
    void StopAll() override;
    void Disconnected() override;
    // Sends at once; a message the connection does not take waits in queueSend for the next frame.
    void Send(const std::string& data) override;
    bool WebSocket_IsConnected() override { return ws && ws->IsOpen(); }
    void WebSocket_Connect() override;
    void WebSocket_Close() override;
    bool WebSocket_Send(const std::string& data) override { return ws && ws->Send(data); }

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override { StopAll(); }

private:
    static std::string DefaultCaFile();
    std::unique_ptr<platform::WebSocket> NewTransport() const;
    void Lost(bool error, const std::string& why);
    std::string address_;
    std::chrono::steady_clock::time_point nextAttempt_;
};

}  // namespace HALCY::Common
