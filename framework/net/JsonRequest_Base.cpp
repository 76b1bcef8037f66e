/*
 * Sends one fixed kind of PUT and logs what comes back. Start must run first, since it fetches the
 * server; without one, RequestBase does nothing and GetUrlBase is empty. The server is looked up
 * only in Start, so one registered later is not picked up.
 */
#include "framework/net/JsonRequest_Base.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "framework/log/HCLogUtility.h"
#include "framework/net/JsonServerManager.h"
#include "platform/core/Resources.h"
#include "platform/json/Json.h"

namespace HALCY::Common {

void JsonRequest_Base::Start() { ingameWebServer = JsonServerManager::Instance()->GetServer("INGAME"); }

std::string JsonRequest_Base::SampleAccountId() {
    // A variable that is set but empty still counts, and the resource is then not read.
    if (const char* env = std::getenv("JELLYBOX_SAMPLE_ACCOUNT_ID")) return env;
    auto text = platform::Resources::LoadText(kResource);
    // With exceptions turned off, malformed text parses to a discarded value instead of throwing.
    return text ? platform::JsonString(nlohmann::json::parse(*text, nullptr, false), "accountId")
                : std::string();
}

std::string JsonRequest_Base::GetUrlBase() const {
    if (!ingameWebServer) return {};
    return ingameWebServer->GetBaseURL() + "/ranking/simple/myscore/" + ingameWebServer->GetUrlID();
}

void JsonRequest_Base::RequestBase(const std::string&, const std::string&, int, int) {
    if (!ingameWebServer) return;
    auto record = std::make_shared<JsonRequest::ResJsonEventData>();
    record->resSuccessEventResult->Add(platform::MakeDelegate(this, &JsonRequest_Base::RequestSampleResult));
    // useUrlID is false because GetUrlBase already ends in the url_ID; true would add it a second
    // time.
    ingameWebServer->RequestPut(GetUrlBase(), false, {JsonObjectData("accountid", SampleAccountId())},
                                record);
}

void JsonRequest_Base::RequestSampleResult(const ResJsonResult& result) {
    HCLogUtility::Log("{0}", result.strResJsonText);
}

}  // namespace HALCY::Common
