/*
 * Keeps one WebSocket to the configured server going from the frame thread.
 * ConnectAndAddEventListeners only prepares a fresh transport and the time of the first attempt;
 * Update does the rest each frame: it polls events, hands queued messages to OnMessage, dials once
 * nextAttempt_ has come, flushes queueSend and checks the keep-alive. A lost connection goes
 * through Lost, which resets the state and sets the time of the next attempt. Listeners called on
 * the way may stop or replace ws, so Update keeps checking that it still works on the same
 * transport.
 */
#include "framework/net/HCWebSocketNonWebGL.h"

#include <cstdlib>

#include "framework/log/HCConfigSystem.h"

namespace HALCY::Common {

using Clock = std::chrono::steady_clock;

HCWebSocketNonWebGL::~HCWebSocketNonWebGL() = default;

std::string HCWebSocketNonWebGL::DefaultCaFile() {
    const char* env = std::getenv("JELLYBOX_WS_CA_FILE");
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return env ? env : "";
}

std::unique_ptr<platform::WebSocket> HCWebSocketNonWebGL::NewTransport() const {
    platform::WebSocket::Options options;
    options.caFile = caFile;
    options.maxMessageBytes = HCWsDecoder::kMaxPacketBytes;
    return std::make_unique<platform::WebSocket>(std::move(options));
}

void HCWebSocketNonWebGL::Connect() {
    isConnectCalled = 1;
    ConnectAndAddEventListeners();
}

void HCWebSocketNonWebGL::ConnectAndAddEventListeners() {
    stopped = false;
    isStopped = 0;
    HCConfigSystem* config = HCConfigSystem::Instance();
    // Read once per call: a changed wsIp takes effect with the next ConnectAndAddEventListeners,
    // not with a retry.
    address_ = config->wsIp.stringValue.empty() ? std::string() : config->wsIp.stringValue + kPath;
    ws = NewTransport();
    // The exchange uses the delay up: Disconnected sets 50, so its first attempt waits 50 ms,
    // while a later plain Connect finds 0 and may dial in the next Update.
    nextAttempt_ = Clock::now() + std::chrono::milliseconds(sleepTime.exchange(0));
}

void HCWebSocketNonWebGL::WebSocket_Connect() {
    if (address_.empty()) {
        WsLog("Connect error : {0}", "wsIp is empty");
        nextAttempt_ = Clock::now() + std::chrono::seconds(1);
        return;
    }
    ws->Connect(address_);
}

void HCWebSocketNonWebGL::WebSocket_Close() {
    if (ws) ws->Close();
    ws.reset();
}

void HCWebSocketNonWebGL::StopAll() {
    queueSend.Clear();
    queueReceived.Clear();
    isStopped = 1;
    HCWebSocket::StopAll();
}

void HCWebSocketNonWebGL::Disconnected() {
    WsLog("HCWebSocketNonWebGL Disconnected start");
    StopAll();
    sleepTime = 50;
    ConnectAndAddEventListeners();
    WsLog("HCWebSocketNonWebGL Disconnected end");
}

void HCWebSocketNonWebGL::Send(const std::string& data) {
    // Behind messages that wait already, so that the order holds.
    if (queueSend.Count() > 0 || !WebSocket_Send(data)) queueSend.Enqueue(data);
}

void HCWebSocketNonWebGL::Lost(bool error, const std::string& why) {
    connected = false;
    handshaken_ = false;
    queueSend.Clear();
    queueReceived.Clear();
    if (error) {
        WsLog("Connect error : {0}", why);
        // Set before onError is raised, so a listener that reconnects keeps its own time.
        nextAttempt_ = Clock::now() + std::chrono::seconds(1);
        onError();
    } else {
        nextAttempt_ = Clock::now();
        onClose();
    }
}

void HCWebSocketNonWebGL::Update() {
    if (stopped || isStopped || !ws) return;
    auto now = Clock::now();
    platform::WebSocket* current = ws.get();
    // A listener may stop or replace the connection; the rest of this frame then belongs to the new one.
    auto same = [&] { return !stopped && ws.get() == current; };
    auto drain = [&] {
        while (same())
            if (auto message = queueReceived.TryDequeue())
                OnMessage(*message);
            else
                break;
    };
    for (platform::WebSocket::Event& e : current->Poll()) {
        if (!same()) return;
        switch (e.kind) {
            case platform::WebSocket::Event::Kind::Open: connected = true; break;
            case platform::WebSocket::Event::Kind::Message:
                HeardFromServer(now);
                queueReceived.Enqueue(std::move(e.data));
                break;
            case platform::WebSocket::Event::Kind::Error:
            case platform::WebSocket::Event::Kind::Close:
                // What arrived before the end is still handled.
                drain();
                // A listener that replaced ws during the drain has a new connection, whose queues
                // and state Lost would wipe.
                if (same()) Lost(e.kind == platform::WebSocket::Event::Kind::Error, e.data);
                break;
        }
    }
    drain();
    if (!same()) return;
    if (!ws->IsOpen() && !ws->IsConnecting() && now >= nextAttempt_) WebSocket_Connect();
    while (auto message = queueSend.TryDequeue())
        if (!WebSocket_Send(*message)) {
            queueSend.PushFront(std::move(*message));  // tried again next frame
            break;
        }
    if (!KeepAlive(now)) {
        WsLog("Connect error : {0}", "nothing heard within pingInterval + pingTimeout");
        // The silent transport is dropped before onClose is raised; the new one can dial in the
        // next Update, as Lost sets nextAttempt_ to now.
        ws = NewTransport();
        Lost(false, {});
    }
}

void HCWebSocketNonWebGL::OnApplicationPause(bool paused) {
    // Resuming must not open a connection that nobody has asked for with Connect.
    if (!isConnectCalled) return;
    if (paused)
        StopAll();
    else
        ConnectAndAddEventListeners();
}

}  // namespace HALCY::Common
