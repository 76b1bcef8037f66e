#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/net/JsonRequest.h"
#include "platform/core/Behaviour.h"

namespace HALCY::Common {

// A named group of request templates that all go to one server type.
struct JsonRequestGroupData {
    // One request template.
    struct ResJsonEventGroupData {
        std::string requestType;
        JsonRequest::E_RequestMethod requestMethod = JsonRequest::E_RequestMethod::POST;
        bool useUrlID = false;
        std::string messageUrl;  // appended to the server's base address
        std::vector<JsonObjectData> MessageData;
        // Shared with every request made from the template.
        std::shared_ptr<JsonRequest::ResultEvent> resSuccessEventResult =
            std::make_shared<JsonRequest::ResultEvent>();
        std::shared_ptr<JsonRequest::ResultEvent> resErrorEventResult =
            std::make_shared<JsonRequest::ResultEvent>();

        // The first pair named strID takes strValue as a string; no such pair, nothing.
        void SetMessageData(const std::string& strID, const std::string& strValue);
    };

    int nTargetJsonRequestIndex = 0;
    std::string groupName;
    std::string serverType;
    std::vector<ResJsonEventGroupData> listResJsonEventGroupData;
    std::shared_ptr<JsonRequest> selectWebServer;  // the server of the last request
};

class JsonRequestGroup : public platform::Behaviour {
    JB_COMPONENT(JsonRequestGroup)

public:
    JsonRequestGroupData data;

    // Sends the template's request to the group's server; none when the server or the template
    // is missing. strAddValue sets the first pairs' values and the template keeps them.
    JsonRequest::EventData OnRequest(const std::string& strRequestType,
                                     const std::vector<std::string>* strAddValue);
    void SetMessageData(const std::string& strRequestType, const std::string& strID,
                        const std::string& strData);

private:
    JsonRequestGroupData::ResJsonEventGroupData* Find(const std::string& requestType);
};

}  // namespace HALCY::Common
