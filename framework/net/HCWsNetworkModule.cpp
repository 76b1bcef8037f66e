/*
 * Hosts the Socket.IO client as a component on a child object and passes its events on to one
 * delegate. Initialize must run first, since Connect, Emit and StopAll do nothing while websocket
 * is empty. The handlers stay in fields so that RemoveDelegates can take off the ones that
 * AddDelegates put on.
 */
#include "framework/net/HCWsNetworkModule.h"

#include "framework/net/HCWebSocketNonWebGL.h"
#include "framework/net/HCWebSocketWebGL.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeName.h"
#include "platform/device/Device.h"

namespace HALCY::Common {

namespace {

template <class T>
T* AddHosted(platform::SceneObject* parent) {
    std::string name = platform::TypeFullName<T>();
    // A name without a dot is kept whole: rfind gives npos, and npos + 1 wraps to 0.
    platform::SceneObject* host = parent->scene()->CreateObject(name.substr(name.rfind('.') + 1));
    host->SetParent(parent, false);
    return host->AddComponent<T>();
}

}  // namespace

void HCWsNetworkModule::Initialize() {
    // The browser build runs on the browser's own WebSocket through its bridge.
    if (platform::Device::platformName() == "Emscripten")
        websocket = AddHosted<HCWebSocketWebGL>(gameObject());
    else
        websocket = AddHosted<HCWebSocketNonWebGL>(gameObject());
}

void HCWsNetworkModule::Shutdown() {
    if (HCWebSocket* ws = websocket.get()) {
        // Taken off first, so that events raised while stopping no longer reach the delegate.
        RemoveDelegates();
        ws->StopAll();
    }
}

void HCWsNetworkModule::AddDelegates(std::shared_ptr<HCNetworkEventDelegate> d) {
    // The handler fields are overwritten below, so the old ones must come off while they are still
    // known. A null d therefore just unregisters.
    RemoveDelegates();
    HCWebSocket* ws = websocket.get();
    if (!d || !ws) return;
    delegates = std::move(d);
    // Held weakly, so the handlers do not keep the delegate alive; its callbacks are looked up at
    // each event, so one assigned later still counts.
    std::weak_ptr<HCNetworkEventDelegate> weak = delegates;
    auto call = [weak](std::function<void()> HCNetworkEventDelegate::*member) {
        return [weak, member] {
            if (auto d = weak.lock(); d && (*d).*member) ((*d).*member)();
        };
    };
    open_ = call(&HCNetworkEventDelegate::onOpen);
    close_ = call(&HCNetworkEventDelegate::onClose);
    error_ = call(&HCNetworkEventDelegate::onError);
    received_ = [weak](const std::string& data) {
        if (auto d = weak.lock(); d && d->onReceivedStrings) d->onReceivedStrings(data);
    };
    ws->onOpen += open_;
    ws->onClose += close_;
    ws->onError += error_;
    ws->onReceived += received_;
}

void HCWsNetworkModule::RemoveDelegates() {
    if (!delegates) return;
    if (HCWebSocket* ws = websocket.get()) {
        ws->onOpen -= open_;
        ws->onClose -= close_;
        ws->onError -= error_;
        ws->onReceived -= received_;
    }
    delegates.reset();
}

void HCWsNetworkModule::Connect() {
    if (HCWebSocket* ws = websocket.get()) ws->Connect();
}

void HCWsNetworkModule::StopAll() {
    if (HCWebSocket* ws = websocket.get()) ws->StopAll();
}

void HCWsNetworkModule::Emit(const std::string& json) {
    if (HCWebSocket* ws = websocket.get()) ws->Emit(json);
}

}  // namespace HALCY::Common
