#pragma once
#include "framework/net/HCINetworkModule.h"
#include "framework/net/HCWebSocket.h"
#include "platform/core/Ref.h"

namespace HALCY::Common {

// "ws": a Socket.IO client (the device variant) whose open, close, error and received events
// go to the registered delegates.
class HCWsNetworkModule : public HCINetworkModule {
    JB_COMPONENT(HCWsNetworkModule)

public:
    HCWsNetworkModule() = default;
    HCWsNetworkModule(const HCWsNetworkModule& o) : HCINetworkModule(o) {}  // a copy has no socket

    platform::Ref<HCWebSocket> websocket;
    std::shared_ptr<HCNetworkEventDelegate> delegates;

    void Initialize() override;
    void Shutdown() override;
    void AddDelegates(std::shared_ptr<HCNetworkEventDelegate> d) override;
    void RemoveDelegates() override;
    std::string GetName() const override { return "ws"; }
    void Connect() override;
    void Disconnect() override { StopAll(); }
    void StopAll() override;
    void Emit(const std::string& json) override;

private:
    platform::Event<>::Handler open_, close_, error_;
    platform::Event<const std::string&>::Handler received_;
};

}  // namespace HALCY::Common
