#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/net/JsonObjectData.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/net/WebRequest.h"

namespace HALCY::Common {

// The framework's client of one JSON web server: a base address per release phase, and requests
// whose bodies or queries are built from name/value pairs. Each request runs as a routine handed
// to JsonServerManager (at once, or in its serial queue); its outcome is told through the
// request's ResJsonEventData. Errors of transport and HTTP statuses of 400 and more both end as
// the error events; the record's tests tell 400, 401 and 403 apart. Main thread only.
class JsonRequest : public std::enable_shared_from_this<JsonRequest> {
public:
    enum class E_RequestMethod { PUT = 0, POST = 1, GET = 2, HEAD = 3, DELETE = 4, PATCH = 5 };

    using ResultEvent = platform::Event<const ResJsonResult&>;

    // One request's outcome. The result events are shared: a request group hands every request of
    // one template the template's events.
    class ResJsonEventData {
    public:
        platform::Event<> resSuccessEvent;
        std::shared_ptr<ResultEvent> resSuccessEventResult = std::make_shared<ResultEvent>();
        platform::Event<> resErrorEvent;
        std::shared_ptr<ResultEvent> resErrorEventResult = std::make_shared<ResultEvent>();
        ResJsonResult resJsonResult;
        E_RequestMethod eRequestMethod = E_RequestMethod::POST;  // informative only
        // The request in flight, and after it finished, the finished request.
        std::shared_ptr<platform::WebRequest> m_WebRequest;
        int TimeOut = 0;  // seconds; 0: none of its own

        // Adding a name twice is refused with a logged error (false).
        bool AddRequestCustomHeader(const std::string& key, const std::string& value);
        // In insertion order.
        const std::vector<std::pair<std::string, std::string>>& GetAllRequestCustomHeaders() const {
            return _requestCustomHeaderDic;
        }

        bool IsAceessTokenExpired() const { return Status() == 401; }
        bool IsProfileTokenUnvalid() const { return Status() == 403; }
        // True exactly on status 400; then the body's "code" (when it reads as an integer) and
        // "message" fill the outputs. A body that does not parse leaves -1 and empty.
        bool IsBadRequest(int& errorCode, std::string& errorMsg) const;

    private:
        long Status() const { return m_WebRequest ? m_WebRequest->responseCode() : 0; }
        std::vector<std::pair<std::string, std::string>> _requestCustomHeaderDic;
    };
    using EventData = std::shared_ptr<ResJsonEventData>;
    using Pairs = std::vector<JsonObjectData>;

    std::string strServerType;
    std::string url_betaApps, url_rcApps, url_realApps, url_alphaApps, url_stressTestApps;
    std::string url_ID;
    std::vector<EventData> listRes_Put_JsonEventData, listRes_Post_JsonEventData, listRes_Patch_JsonEventData,
        listRes_Delete_JsonEventData, listRes_Get_JsonEventData, listRes_Head_JsonEventData;

    void SetInit(std::string serverType, std::string alphaApps, std::string betaApps, std::string rcApps,
                 std::string realApps, std::string stressApps, std::string id);
    void SetResBaseUrl(const std::string& baseUrl);
    const std::string& GetServerType() const { return strServerType; }
    const std::string& GetUrlID() const { return url_ID; }
    // The address of the phase JsonServerManager reports.
    const std::string& GetBaseURL() const;

    // Each builds the request when its routine first runs and returns at once. resJsonData may be
    // null: the request is sent and nobody hears of it.
    void RequestPut(const std::string& url, bool useUrlID, const Pairs& MessageData, EventData resJsonData);
    void RequestPut(const std::string& url, bool useUrlID, const std::string& strJsonData,
                    EventData resJsonData);
    void RequestPost(const std::string& url, bool useUrlID, const Pairs& MessageData, EventData resJsonData);
    void RequestPost(const std::string& url, bool useUrlID, const std::string& strJsonData,
                     EventData resJsonData);
    void RequestPatch(const std::string& url, bool useUrlID, const Pairs& MessageData, EventData resJsonData);
    void RequestPatch(const std::string& url, bool useUrlID, const std::string& strJsonData,
                      EventData resJsonData);
    void RequestGet(const std::string& url, bool useUrlID, const Pairs& MessageData, EventData resJsonData);
    void RequestHead(const std::string& url, bool useUrlID, const Pairs& MessageData, EventData resJsonData);
    // With no pairs the request has no body.
    void RequestDelete(const std::string& url, bool useUrlID, const Pairs* MessageData,
                       EventData resJsonData);

    // url, then "?name=value&..." of the pairs (each name and value percent-encoded), then url_ID
    // when asked. A name that comes twice is refused with a logged error: none.
    std::optional<std::string> makeRequestUrl(const std::string& url, bool useUrlID,
                                              const Pairs* url_params) const;

    // Applies the time-out and the headers to a request before it is sent; returns the headers
    // set, or none when there is no request or a custom header repeats "Content-Type" (logged).
    static std::optional<std::vector<std::pair<std::string, std::string>>> SetRequestHeader(
        const std::shared_ptr<platform::WebRequest>& request, const EventData& resJsonData);

    void ResSuccessFunc(const EventData& resJsonEventData, std::vector<EventData>& list);
    void ResErrorFunc(const EventData& resJsonEventData, std::vector<EventData>& list);

private:
    struct Body {
        bool present = false;
        std::string text;
    };
    void Hand(E_RequestMethod method, std::string url, bool useUrlID, std::optional<Pairs> query,
              std::optional<Pairs> pairs, std::optional<std::string> raw, EventData data);
    static platform::Routine RequestRoutine(std::shared_ptr<JsonRequest> self, E_RequestMethod method,
                                            std::string url, bool useUrlID, std::optional<Pairs> query,
                                            std::optional<Pairs> pairs, std::optional<std::string> raw,
                                            EventData data);
    std::vector<EventData>& InFlight(E_RequestMethod method);
};

using ResJsonEventData = JsonRequest::ResJsonEventData;

}  // namespace HALCY::Common
