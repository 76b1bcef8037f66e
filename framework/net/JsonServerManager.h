#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/HCSingleton.h"
#include "framework/net/JsonRequest.h"
#include "platform/core/Ref.h"

namespace HALCY::Common {

class JsonRequestGroup;

// The registry of JSON servers (by server type) and request groups, and the runner of the
// request routines: at once, or after InitializeJsonServer() strictly one at a time in the order
// they were handed over, a frame apart. Failed lookups send nothing and return none. Main thread.
class JsonServerManager : public HCSingleton<JsonServerManager> {
    JB_COMPONENT(JsonServerManager)

public:
    enum class E_APP_STATE { ALPHA = 0, BETA = 1, RC = 2, REAL = 3, STRESS_TEST = 4 };

    static constexpr int CommonTimeOutSeconds = 60;
    static constexpr const char* lastLoadedRoomPath = "lastLoadedRoomPath";
    static constexpr const char* lastLoadedStorePath = "lastLoadedStorePath";
    static constexpr const char* lastLoadedStoreID = "lastLoadedStoreID";

    JsonServerManager() = default;
    JsonServerManager(const JsonServerManager& o);  // a copy shares no queue and no server

    E_APP_STATE e_AppState = E_APP_STATE::ALPHA;
    std::string strCreateJsonRequestGroupName;
    bool TimeOutOn = false;
    std::vector<std::shared_ptr<JsonRequest>> listJsonRequest;
    std::vector<platform::Ref<JsonRequestGroup>> listJsonRequestGroup;
    std::map<std::string, std::string> dicAppKey;
    std::deque<platform::Routine> coroutines;
    bool initialized = false;
    bool bFirstEntryToMainScene = false;

    // Always REAL (and sets e_AppState to it).
    E_APP_STATE GetAppState();
    std::map<std::string, std::string>& GetDicAppKey() { return dicAppKey; }
    void SetEndPointRes(const std::string& AiUrl, const std::string& ApiUrl);
    void SetBaseUrl(const std::string& str_serverType, const std::string& resBaseUrl);
    std::shared_ptr<JsonRequest> GetServer(const std::string& strServerType) const;
    const std::vector<std::shared_ptr<JsonRequest>>& GetListJsonRequest() const { return listJsonRequest; }

    // strAddValue fills the template's pairs in order (as strings); none leaves them.
    JsonRequest::EventData RequestTargetJsonGroup(const std::string& strGroupName,
                                                  const std::string& strRequestType,
                                                  const std::vector<std::string>* strAddValue = nullptr);
    void SeMessageData(const std::string& strGroupName, const std::string& strRequestType,
                       const std::string& strID, const std::string& strData);

    void WebCoroutine(platform::Routine routine);
    void InitializeJsonServer() { initialized = true; }
    void InitializeTemporaryRoomInfo();
    void ReInitializedSceneInfo();

    void Start() override;

private:
    JsonRequestGroup* FindGroup(const std::string& name) const;
    platform::Routine SerialQueue();
};

}  // namespace HALCY::Common
