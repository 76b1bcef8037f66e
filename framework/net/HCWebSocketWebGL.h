#pragma once
#include "framework/net/HCWebSocket.h"

namespace HALCY::Common {

// The browser variant. Its bridge to the browser is not part of this build: the bridge calls
// (WebSocket_Connect, WebSocket_Close, WebSocket_Send) do nothing, and it always reports itself
// connected. Around them it keeps the browser timers of HCWebSocket: the queues are pumped from
// half a second after the open, the connection is checked every 5 seconds, and the window's
// focus connects (gained while disconnected) or closes (lost while connected) the socket that
// has not been stopped.
class HCWebSocketWebGL : public HCWebSocket {
    JB_COMPONENT(HCWebSocketWebGL)

public:
    void ConnectAndAddEventListeners() override;
    // The bridge's open: from here the queues are pumped.
    void OnBridgeOpen();
    // The bridge's message: handled by the pump on the frame thread.
    void OnBridgeMessage(std::string data) { queueReceived.Enqueue(std::move(data)); }
    bool WebSocket_IsConnected() override { return true; }
    bool WebSocket_Send(const std::string& /*data*/) override { return true; }

    void OnApplicationFocus(bool focused) override;

private:
    static constexpr const char* kPump = "PumpQueues";
    static constexpr const char* kCheck = "CheckConnection";
};

}  // namespace HALCY::Common
