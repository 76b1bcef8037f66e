#include "framework/net/HCWebSocketWebGL.h"

namespace HALCY::Common {

void HCWebSocketWebGL::ConnectAndAddEventListeners() {
    stopped = false;
    StopRoutine(kCheck);
    StartRoutine(kCheck, CheckConnection());
    WebSocket_Connect();
    // A bridge that has a connection already raises no open of its own.
    if (WebSocket_IsConnected()) OnBridgeOpen();
}

void HCWebSocketWebGL::OnBridgeOpen() {
    connected = true;
    StopRoutine(kPump);
    StartRoutine(kPump, PumpQueues());
}

void HCWebSocketWebGL::OnApplicationFocus(bool focused) {
    if (stopped) return;
    if (focused && !WebSocket_IsConnected())
        WebSocket_Connect();
    else if (!focused && WebSocket_IsConnected())
        WebSocket_Close();
}

}  // namespace HALCY::Common
