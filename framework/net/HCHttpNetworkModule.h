#pragma once
#include "framework/net/HCINetworkModule.h"
#include "platform/core/Event.h"

namespace HALCY::Common {

// "http": JSON requests whose outcome goes to the registered onHttpError / onHttpSuccess.
class HCHttpNetworkModule : public HCINetworkModule {
    JB_COMPONENT(HCHttpNetworkModule)

public:
    HCHttpNetworkModule() = default;
    HCHttpNetworkModule(const HCHttpNetworkModule& o) : HCINetworkModule(o) {}  // a copy has no listeners

    platform::Event<int64_t, const std::string&> onHttpError;
    platform::Event<const std::string&, const std::string&> onHttpSuccess;
    std::shared_ptr<HCNetworkEventDelegate> delegates;

    void Initialize() override {}
    void Shutdown() override { RemoveDelegates(); }
    void AddDelegates(std::shared_ptr<HCNetworkEventDelegate> d) override;
    void RemoveDelegates() override;
    std::string GetName() const override { return "http"; }

    void Get(const std::string& url) override { StartRoutine(RequestHttp("GET", url, "")); }
    void Post(const std::string& url, const std::string& json) override {
        StartRoutine(RequestHttp("POST", url, json));
    }
    void Put(const std::string& url, const std::string& json) override {
        StartRoutine(RequestHttp("PUT", url, json));
    }
    void Delete(const std::string& url, const std::string& json) override {
        StartRoutine(RequestHttp("DELETE", url, json));
    }
    void Patch(const std::string& url, const std::string& json) override {
        StartRoutine(RequestHttp("PATCH", url, json));
    }

    // An HTTP error reports the status and the response text; a success with a response text
    // reports the method and the text.
    platform::Routine RequestHttp(std::string method, std::string url, std::string json);

private:
    platform::Event<int64_t, const std::string&>::Handler errorHandler_;
    platform::Event<const std::string&, const std::string&>::Handler successHandler_;
};

}  // namespace HALCY::Common
