/*
 * Holds the servers and request groups and decides when request routines run. SetBaseUrl fills the
 * server list, and lookups walk the lists and take the first match. A group request goes from here
 * to JsonRequestGroup::OnRequest, which comes back through GetServer for its server. Request
 * routines enter by WebCoroutine, and the initialized flag sends them either straight to
 * StartRoutine or into the queue. That queue is emptied only by the SerialQueue routine, so Start
 * must have run for queued requests to go out.
 */
#include "framework/net/JsonServerManager.h"

#include "framework/net/JsonRequestGroup.h"
#include "platform/storage/PlayerPrefs.h"

namespace HALCY::Common {

// The queue and bFirstEntryToMainScene are not copied and start empty and false. The initialized
// flag is copied, so a copy of an initialized manager queues its requests too.
JsonServerManager::JsonServerManager(const JsonServerManager& o)
    : HCSingleton(o),
      e_AppState(o.e_AppState),
      strCreateJsonRequestGroupName(o.strCreateJsonRequestGroupName),
      TimeOutOn(o.TimeOutOn),
      listJsonRequestGroup(o.listJsonRequestGroup),
      dicAppKey(o.dicAppKey),
      initialized(o.initialized) {
    // Each server is cloned, so a new base address in one manager leaves the other's server
    // unchanged.
    for (auto& server : o.listJsonRequest) listJsonRequest.push_back(std::make_shared<JsonRequest>(*server));
}

JsonServerManager::E_APP_STATE JsonServerManager::GetAppState() {
    e_AppState = E_APP_STATE::REAL;
    return e_AppState;
}

void JsonServerManager::SetEndPointRes(const std::string& AiUrl, const std::string& ApiUrl) {
    // The keys go even when both addresses are empty and SetBaseUrl therefore changes nothing.
    dicAppKey.clear();
    SetBaseUrl("AI", AiUrl);
    SetBaseUrl("API", ApiUrl);
}

void JsonServerManager::SetBaseUrl(const std::string& str_serverType, const std::string& resBaseUrl) {
    if (str_serverType.empty() || resBaseUrl.empty()) return;
    std::shared_ptr<JsonRequest> server = GetServer(str_serverType);
    // A known type keeps its JsonRequest object and only gets the new address, so those who hold a
    // pointer to it go on using the same server.
    if (!server) {
        server = std::make_shared<JsonRequest>();
        server->strServerType = str_serverType;
        listJsonRequest.push_back(server);
    }
    server->SetResBaseUrl(resBaseUrl);
}

std::shared_ptr<JsonRequest> JsonServerManager::GetServer(const std::string& strServerType) const {
    for (auto& server : listJsonRequest)
        if (server->strServerType == strServerType) return server;
    return nullptr;
}

JsonRequestGroup* JsonServerManager::FindGroup(const std::string& name) const {
    // References whose group is gone yield null and are skipped.
    for (auto& ref : listJsonRequestGroup)
        if (JsonRequestGroup* g = ref.get(); g && g->data.groupName == name) return g;
    return nullptr;
}

JsonRequest::EventData JsonServerManager::RequestTargetJsonGroup(
    const std::string& strGroupName, const std::string& strRequestType,
    const std::vector<std::string>* strAddValue) {
    JsonRequestGroup* group = FindGroup(strGroupName);
    return group ? group->OnRequest(strRequestType, strAddValue) : nullptr;
}

void JsonServerManager::SeMessageData(const std::string& strGroupName, const std::string& strRequestType,
                                      const std::string& strID, const std::string& strData) {
    if (JsonRequestGroup* group = FindGroup(strGroupName))
        group->SetMessageData(strRequestType, strID, strData);
}

void JsonServerManager::WebCoroutine(platform::Routine routine) {
    // The flag is read once for each routine, at hand-over. Routines started before it was set are
    // not in the queue, and the queue does not wait for them.
    if (!initialized)
        StartRoutine(std::move(routine));
    else
        coroutines.push_back(std::move(routine));
}

void JsonServerManager::InitializeTemporaryRoomInfo() {
    platform::PlayerPrefs::DeleteKey(lastLoadedRoomPath);
    platform::PlayerPrefs::DeleteKey(lastLoadedStorePath);
}

void JsonServerManager::ReInitializedSceneInfo() {
    InitializeTemporaryRoomInfo();
    bFirstEntryToMainScene = false;
}

void JsonServerManager::Start() { StartRoutine("SerialQueue", SerialQueue()); }

platform::Routine JsonServerManager::SerialQueue() {
    InitializeTemporaryRoomInfo();
    for (;;) {
        if (!coroutines.empty()) {
            // The routine stays at the front of the queue (empty once handed over) until it ends.
            co_await std::move(coroutines.front());
            // Popped only after the routine has ended. Routines handed over meanwhile line up
            // behind it, and push_back on a deque leaves the reference to the front element valid.
            coroutines.pop_front();
        }
        // Outside the if, so that an empty queue also gives the frame back instead of spinning in
        // the loop.
        co_await platform::WaitEndOfFrame();
    }
}

}  // namespace HALCY::Common
