/*
 * Creates the network modules, starts and stops them together, and finds them by name. Modules are
 * held through Refs, so each use tests for one that is gone.
 */
#include "framework/net/HCNetworkManager.h"

#include "framework/log/HCLogUtility.h"
#include "framework/net/HCHttpNetworkModule.h"
#include "framework/net/HCTcpNetworkModule.h"
#include "framework/net/HCWsNetworkModule.h"
#include "platform/core/SceneObject.h"

namespace HALCY::Common {

template <class M>
void HCNetworkManager::Add() {
    std::string name = platform::TypeFullName<M>();
    // Keeps what follows the last dot: "A.B" gives "B". Without a dot, npos + 1 wraps to 0 and the
    // whole name is used.
    platform::SceneObject* host = gameObject()->scene()->CreateObject(name.substr(name.rfind('.') + 1));
    host->SetParent(gameObject(), false);
    networkModules.push_back(platform::Ref<HCINetworkModule>(host->AddComponent<M>()));
}

void HCNetworkManager::InitNetworkManager() {
    if (!networkModules.empty()) return;
    Add<HCHttpNetworkModule>();
    Add<HCTcpNetworkModule>();
    Add<HCWsNetworkModule>();
    // Initialization waits until all modules are added, so Require can already find each of them.
    for (auto& m : networkModules)
        if (HCINetworkModule* module = m.get()) module->Initialize();
    HCLogUtility::Log("initializing network...");
    HCLogUtility::Log("added {0} modules.", networkModules.size());
}

// The list is kept, so a later InitNetworkManager returns at its first check.
void HCNetworkManager::ShutdownNetworkManager() {
    HCLogUtility::Log("shutdowning network...");
    for (auto& m : networkModules)
        if (HCINetworkModule* module = m.get()) module->Shutdown();
}

HCINetworkModule* HCNetworkManager::Require(const std::string& name) const {
    for (auto& m : networkModules)
        if (HCINetworkModule* module = m.get(); module && module->GetName() == name) return module;
    return nullptr;
}

}  // namespace HALCY::Common
