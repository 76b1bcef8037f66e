/*
 * Turns a named template into a live request. OnRequest resolves the group's server type through
 * JsonServerManager, finds the template by its request type, writes the caller's values into it
 * and hands its pairs to the server method that matches the template's HTTP method. Values set
 * through SetMessageData or strAddValue stay in the template, so they also go out with later
 * requests that do not overwrite them.
 */
#include "framework/net/JsonRequestGroup.h"

#include "framework/log/HCLogUtility.h"
#include "framework/net/JsonServerManager.h"

namespace HALCY::Common {

void JsonRequestGroupData::ResJsonEventGroupData::SetMessageData(const std::string& strID,
                                                                 const std::string& strValue) {
    // The search stops at the first match, so a second pair with the same name keeps its old
    // value.
    for (JsonObjectData& pair : MessageData)
        if (pair.ID == strID) {
            pair.Value = strValue;
            return;
        }
}

// The pointer leads into the group's own list, so it holds only until templates are added or
// removed.
JsonRequestGroupData::ResJsonEventGroupData* JsonRequestGroup::Find(const std::string& requestType) {
    for (auto& t : data.listResJsonEventGroupData)
        if (t.requestType == requestType) return &t;
    return nullptr;
}

JsonRequest::EventData JsonRequestGroup::OnRequest(const std::string& strRequestType,
                                                   const std::vector<std::string>* strAddValue) {
    using M = JsonRequest::E_RequestMethod;
    // Looked up afresh for each request, so a server registered after the group was set up is
    // still found. When the type is unknown, selectWebServer becomes null as well.
    data.selectWebServer = JsonServerManager::Instance()->GetServer(data.serverType);
    std::shared_ptr<JsonRequest> server = data.selectWebServer;
    if (!server) return nullptr;
    auto* t = Find(strRequestType);
    if (!t) return nullptr;
    // Values are matched to pairs by position, not by name. The shorter list decides: three values
    // for two pairs set both and drop the third, while one value leaves the second pair as it was.
    if (strAddValue)
        for (size_t i = 0; i < std::min(strAddValue->size(), t->MessageData.size()); ++i)
            t->MessageData[i].Value = (*strAddValue)[i];

    std::string address = server->GetBaseURL() + t->messageUrl;
    HCLogUtility::Log("Send Url:{0}", address);

    // The record is new for each request, but its two result events are the template's own. A
    // listener added to one of those hears every request of this template, whereas resSuccessEvent
    // and resErrorEvent belong to this record alone.
    auto record = std::make_shared<JsonRequest::ResJsonEventData>();
    record->resJsonResult.strRequestType = t->requestType;
    record->eRequestMethod = t->requestMethod;
    record->resSuccessEventResult = t->resSuccessEventResult;
    record->resErrorEventResult = t->resErrorEventResult;
    switch (t->requestMethod) {
        case M::PUT: server->RequestPut(address, t->useUrlID, t->MessageData, record); break;
        case M::POST: server->RequestPost(address, t->useUrlID, t->MessageData, record); break;
        case M::GET: server->RequestGet(address, t->useUrlID, t->MessageData, record); break;
        case M::HEAD: server->RequestHead(address, t->useUrlID, t->MessageData, record); break;
        case M::DELETE: server->RequestDelete(address, t->useUrlID, &t->MessageData, record); break;
        case M::PATCH: server->RequestPatch(address, t->useUrlID, t->MessageData, record); break;
    }
    return record;
}

void JsonRequestGroup::SetMessageData(const std::string& strRequestType, const std::string& strID,
                                      const std::string& strData) {
    if (auto* t = Find(strRequestType)) t->SetMessageData(strID, strData);
}

}  // namespace HALCY::Common
