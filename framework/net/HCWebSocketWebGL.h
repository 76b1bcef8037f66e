#pragma once
#include "framework/net/HCWebSocket.h"

namespace HALCY::Common {

// The browser variant. Its bridge to the browser is not part of this build: connecting, closing
// and sending do nothing, and it always reports itself connected.
class HCWebSocketWebGL : public HCWebSocket {
    JB_COMPONENT(HCWebSocketWebGL)

public:
    void ConnectAndAddEventListeners() override { stopped = false; }
    bool WebSocket_IsConnected() override { return true; }
    bool WebSocket_Send(const std::string& /*data*/) override { return true; }
};

}  // namespace HALCY::Common
