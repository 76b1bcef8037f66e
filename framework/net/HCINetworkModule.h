#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/net/HCNetworkEventDelegate.h"
#include "platform/core/Behaviour.h"

namespace HALCY::Common {

// A network module of HCNetworkManager, reached by its short name. Results come back through
// the delegates registered with AddDelegates. Operations a module does not provide do nothing.
class HCINetworkModule : public platform::Behaviour {
public:
    virtual void Initialize() = 0;
    virtual void Shutdown() = 0;
    virtual void AddDelegates(std::shared_ptr<HCNetworkEventDelegate> delegates) = 0;
    virtual void RemoveDelegates() = 0;
    virtual std::string GetName() const = 0;
    virtual void Connect() {}
    virtual void Disconnect() {}
    virtual void Emit(const std::string& /*json*/) {}
    virtual void StopAll() {}
    virtual void ConnectAndAddEventListeners() {}
    virtual void Get(const std::string& /*url*/) {}
    virtual void Post(const std::string& /*url*/, const std::string& /*json*/) {}
    virtual void Put(const std::string& /*url*/, const std::string& /*json*/) {}
    virtual void Delete(const std::string& /*url*/, const std::string& /*json*/) {}
    virtual void Patch(const std::string& /*url*/, const std::string& /*json*/) {}
    virtual void Send(const std::vector<unsigned char>& /*data*/) {}
    virtual void Send(const std::string& /*data*/) {}
};

}  // namespace HALCY::Common
