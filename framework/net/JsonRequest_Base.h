#pragma once
#include <memory>
#include <string>

#include "framework/net/JsonRequest.h"
#include "platform/core/Behaviour.h"

namespace HALCY::Common {

// A sample client of the "INGAME" server: RequestBase puts the sample account to the server's
// score address and logs the answer. The account comes from the resource "config/json_sample"
// ("accountId"), overridable by JELLYBOX_SAMPLE_ACCOUNT_ID.
class JsonRequest_Base : public platform::Behaviour {
    JB_COMPONENT(JsonRequest_Base)

public:
    static constexpr const char* kResource = "config/json_sample";

    std::shared_ptr<JsonRequest> ingameWebServer;

    void Start() override;
    // The arguments are not sent.
    void RequestBase(const std::string& name, const std::string& nationCode, int newScore, int gameLevel);
    // The server's base address + "/ranking/simple/myscore/" + its url_ID; empty without a server.
    std::string GetUrlBase() const;
    static std::string SampleAccountId();

private:
    void RequestSampleResult(const ResJsonResult& result);
};

}  // namespace HALCY::Common
