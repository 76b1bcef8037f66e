#pragma once
#include <string>
#include <vector>

#include "framework/HCSingleton.h"
#include "framework/net/HCINetworkModule.h"
#include "platform/core/Ref.h"

namespace HALCY::Common {

// Owns the network modules "http", "tcp" and "ws", each on a child object of the manager.
class HCNetworkManager : public HCSingleton<HCNetworkManager> {
    JB_COMPONENT(HCNetworkManager)

public:
    HCNetworkManager() = default;
    HCNetworkManager(const HCNetworkManager& o) : HCSingleton(o) {}  // a copy starts with no modules

    std::vector<platform::Ref<HCINetworkModule>> networkModules;

    void InitNetworkManager();
    void ShutdownNetworkManager();
    // The first module of that name; null when there is none.
    HCINetworkModule* Require(const std::string& name) const;

    void OnDestroy() override { ShutdownNetworkManager(); }

private:
    template <class M>
    void Add();
};

}  // namespace HALCY::Common
