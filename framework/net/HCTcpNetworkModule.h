#pragma once
#include "framework/net/HCINetworkModule.h"

namespace HALCY::Common {

// "tcp": a placeholder; it keeps the delegates and its operations do nothing.
class HCTcpNetworkModule : public HCINetworkModule {
    JB_COMPONENT(HCTcpNetworkModule)

public:
    std::shared_ptr<HCNetworkEventDelegate> delegates;

    void Initialize() override {}
    void Shutdown() override {}
    void AddDelegates(std::shared_ptr<HCNetworkEventDelegate> d) override { delegates = std::move(d); }
    void RemoveDelegates() override { delegates.reset(); }
    std::string GetName() const override { return "tcp"; }
};

}  // namespace HALCY::Common
