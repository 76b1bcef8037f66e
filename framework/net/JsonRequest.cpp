/*
 * Builds HTTP requests with JSON bodies or query strings, sends them and reports the outcome
 * through the caller's event data. The Request methods only sort their arguments into query, pairs
 * or raw text; Hand starts RequestRoutine on JsonServerManager. The routine puts the data on the
 * in-flight list of its method, builds address, body and headers, waits for the reply and ends in
 * ResSuccessFunc or ResErrorFunc, which raise the events and take the data off the list. A request
 * refused before sending ends in ResErrorFunc too.
 */
#include "framework/net/JsonRequest.h"

#include <charconv>

#include "framework/log/HCLogUtility.h"
#include "framework/net/JsonRequestUtility.h"
#include "framework/net/JsonServerManager.h"

namespace HALCY::Common {
namespace {

const char* MethodName(JsonRequest::E_RequestMethod m) {
    switch (m) {
        case JsonRequest::E_RequestMethod::PUT: return "PUT";
        case JsonRequest::E_RequestMethod::POST: return "POST";
        case JsonRequest::E_RequestMethod::GET: return "GET";
        case JsonRequest::E_RequestMethod::HEAD: return "HEAD";
        case JsonRequest::E_RequestMethod::DELETE: return "DELETE";
        case JsonRequest::E_RequestMethod::PATCH: return "PATCH";
    }
    // Reached only by a value outside the enum; InFlight falls back to POST as well.
    return "POST";
}

}  // namespace

bool ResJsonEventData::AddRequestCustomHeader(const std::string& key, const std::string& value) {
    // A vector of pairs keeps the headers in the order they were added; on a repeated name the
    // first value stays.
    for (auto& [name, v] : _requestCustomHeaderDic)
        if (name == key) {
            HCLogUtility::LogError("ResJsonEventData: the header {0} is already added", key);
            return false;
        }
    _requestCustomHeaderDic.emplace_back(key, value);
    return true;
}

// True for status 400 whatever the body holds. errorCode stays -1 and errorMsg empty where the
// body gives no usable value, so callers can read both after either result.
bool ResJsonEventData::IsBadRequest(int& errorCode, std::string& errorMsg) const {
    errorCode = -1;
    errorMsg.clear();
    if (Status() != 400) return false;
    const std::string& body = m_WebRequest->downloadText();
    if (body.empty()) return true;
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
    // in the next return.
    nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (!doc.is_object()) return true;
    if (auto code = doc.find("code"); code != doc.end()) {
        std::string text = JsonRequestUtility::ValueText(*code);
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number that fits an int: 40x parses as 40 but stops before the
        // end, so errorCode stays -1.
        if (ec == std::errc() && end == text.data() + text.size()) errorCode = value;
    }
    if (auto message = doc.find("message"); message != doc.end())
        errorMsg = message->is_null() ? std::string() : JsonRequestUtility::ValueText(*message);
    return true;
}

void JsonRequest::SetInit(std::string serverType, std::string alphaApps, std::string betaApps,
                          std::string rcApps, std::string realApps, std::string stressApps, std::string id) {
    strServerType = std::move(serverType);
    url_alphaApps = std::move(alphaApps);
    url_betaApps = std::move(betaApps);
    url_rcApps = std::move(rcApps);
    url_realApps = std::move(realApps);
    url_stressTestApps = std::move(stressApps);
    url_ID = std::move(id);
}

void JsonRequest::SetResBaseUrl(const std::string& baseUrl) {
    // Replaces all five addresses from SetInit, so GetBaseURL returns the same one in whatever app
    // state.
    url_betaApps = url_rcApps = url_realApps = url_alphaApps = url_stressTestApps = baseUrl;
}

const std::string& JsonRequest::GetBaseURL() const {
    switch (JsonServerManager::Instance()->GetAppState()) {
        case JsonServerManager::E_APP_STATE::ALPHA: return url_alphaApps;
        case JsonServerManager::E_APP_STATE::BETA: return url_betaApps;
        case JsonServerManager::E_APP_STATE::RC: return url_rcApps;
        case JsonServerManager::E_APP_STATE::REAL: return url_realApps;
        // A state without a case of its own gets the stress test address.
        default: return url_stressTestApps;
    }
}

// Takes url as it is, without adding GetBaseURL, and returns none for a repeated query name. Names
// a and b with the value texts 1 and 2 give url?a=1&b=2; a null or empty list adds no question
// mark. url_ID is appended with no separator: /item/ and 9 give /item/9.
std::optional<std::string> JsonRequest::makeRequestUrl(const std::string& url, bool useUrlID,
                                                       const Pairs* url_params) const {
    std::string out = url;
    if (url_params && !url_params->empty()) {
        std::vector<std::string> seen;
        out += '?';
        for (size_t i = 0; i < url_params->size(); ++i) {
            const JsonObjectData& p = (*url_params)[i];
            // Names are compared before escaping, exactly as the caller gave them.
            if (std::find(seen.begin(), seen.end(), p.ID) != seen.end()) {
                HCLogUtility::LogError("JsonRequest: the query name {0} comes twice; the request is not sent",
                                       p.ID);
                return std::nullopt;
            }
            seen.push_back(p.ID);
            if (i > 0) out += '&';
            out += platform::WebRequest::EscapeURL(p.ID) + "=" +
                   platform::WebRequest::EscapeURL(JsonRequestUtility::ValueText(p.Value));
        }
    }
    if (useUrlID) out += url_ID;
    return out;
}

// None means that the request must not be sent. A null request, which stands for an address or
// body that could not be built, is answered the same way, so RequestRoutine needs a single check
// for these refusals.
std::optional<std::vector<std::pair<std::string, std::string>>> JsonRequest::SetRequestHeader(
    const std::shared_ptr<platform::WebRequest>& request, const EventData& resJsonData) {
    if (!request) return std::nullopt;
    if (JsonServerManager::Instance()->TimeOutOn)
        request->SetTimeout(JsonServerManager::CommonTimeOutSeconds);
    std::vector<std::pair<std::string, std::string>> headers{
        {"Content-Type", "application/json;charset=UTF-8"}};
    if (resJsonData) {
        // Comes after the common timeout so that a request's own value wins; 0 means it has none.
        if (resJsonData->TimeOut != 0) request->SetTimeout(resJsonData->TimeOut);
        // Set before the headers are checked, so the error listeners of a refused header already
        // find the request here.
        resJsonData->m_WebRequest = request;
        for (auto& [name, value] : resJsonData->GetAllRequestCustomHeaders()) {
            // The list starts with Content-Type, so a custom header of that name is refused here
            // although AddRequestCustomHeader took it.
            for (auto& [known, v] : headers)
                if (known == name) {
                    HCLogUtility::LogError(
                        "JsonRequest: the header {0} is set twice; the request is not sent", name);
                    return std::nullopt;
                }
            headers.emplace_back(name, value);
        }
    }
    // Applied only once all names have passed. An entry with an empty name or value is not set on
    // the request but stays in the returned list.
    for (auto& [name, value] : headers)
        if (!name.empty() && !value.empty()) request->SetRequestHeader(name, value);
    return headers;
}

// Returns a reference into this object; RequestRoutine holds it across its wait, which works
// because self keeps the object alive.
std::vector<JsonRequest::EventData>& JsonRequest::InFlight(E_RequestMethod method) {
    switch (method) {
        case E_RequestMethod::PUT: return listRes_Put_JsonEventData;
        case E_RequestMethod::POST: return listRes_Post_JsonEventData;
        case E_RequestMethod::PATCH: return listRes_Patch_JsonEventData;
        case E_RequestMethod::DELETE: return listRes_Delete_JsonEventData;
        case E_RequestMethod::GET: return listRes_Get_JsonEventData;
        case E_RequestMethod::HEAD: return listRes_Head_JsonEventData;
    }
    return listRes_Post_JsonEventData;
}

void JsonRequest::ResSuccessFunc(const EventData& data, std::vector<EventData>& list) {
    // Without event data there is nobody to tell and nothing on the list.
    if (!data) return;
    data->resSuccessEvent();
    (*data->resSuccessEventResult)(data->resJsonResult);
    // Comes after the listeners, so they still see the request as in flight. data must be a
    // pointer held outside list, because erasing moves the elements while it is being compared.
    std::erase(list, data);
}

void JsonRequest::ResErrorFunc(const EventData& data, std::vector<EventData>& list) {
    if (!data) return;
    data->resErrorEvent();
    (*data->resErrorEventResult)(data->resJsonResult);
    std::erase(list, data);
}

void JsonRequest::RequestPut(const std::string& url, bool useUrlID, const Pairs& MessageData,
                             EventData data) {
    Hand(E_RequestMethod::PUT, url, useUrlID, std::nullopt, MessageData, std::nullopt, std::move(data));
}
void JsonRequest::RequestPut(const std::string& url, bool useUrlID, const std::string& json, EventData data) {
    Hand(E_RequestMethod::PUT, url, useUrlID, std::nullopt, std::nullopt, json, std::move(data));
}
void JsonRequest::RequestPost(const std::string& url, bool useUrlID, const Pairs& MessageData,
                              EventData data) {
    Hand(E_RequestMethod::POST, url, useUrlID, std::nullopt, MessageData, std::nullopt, std::move(data));
}
void JsonRequest::RequestPost(const std::string& url, bool useUrlID, const std::string& json,
                              EventData data) {
    Hand(E_RequestMethod::POST, url, useUrlID, std::nullopt, std::nullopt, json, std::move(data));
}
void JsonRequest::RequestPatch(const std::string& url, bool useUrlID, const Pairs& MessageData,
                               EventData data) {
    Hand(E_RequestMethod::PATCH, url, useUrlID, std::nullopt, MessageData, std::nullopt, std::move(data));
}
void JsonRequest::RequestPatch(const std::string& url, bool useUrlID, const std::string& json,
                               EventData data) {
    Hand(E_RequestMethod::PATCH, url, useUrlID, std::nullopt, std::nullopt, json, std::move(data));
}
// GET and HEAD hand their pairs over as the query; PUT, POST, PATCH and DELETE send theirs as a
// JSON body.
void JsonRequest::RequestGet(const std::string& url, bool useUrlID, const Pairs& MessageData,
                             EventData data) {
    Hand(E_RequestMethod::GET, url, useUrlID, MessageData, std::nullopt, std::nullopt, std::move(data));
}
void JsonRequest::RequestHead(const std::string& url, bool useUrlID, const Pairs& MessageData,
                              EventData data) {
    Hand(E_RequestMethod::HEAD, url, useUrlID, MessageData, std::nullopt, std::nullopt, std::move(data));
}
void JsonRequest::RequestDelete(const std::string& url, bool useUrlID, const Pairs* MessageData,
                                EventData data) {
    std::optional<Pairs> pairs;
    // Copied, since the routine may still run after the caller's list is gone; a null pointer
    // means no body at all, while an empty list is still passed on as pairs.
    if (MessageData) pairs = *MessageData;
    Hand(E_RequestMethod::DELETE, url, useUrlID, std::nullopt, std::move(pairs), std::nullopt,
         std::move(data));
}

void JsonRequest::Hand(E_RequestMethod method, std::string url, bool useUrlID, std::optional<Pairs> query,
                       std::optional<Pairs> pairs, std::optional<std::string> raw, EventData data) {
    // shared_from_this needs this object to be owned by a shared_ptr already, otherwise it throws
    // bad_weak_ptr.
    JsonServerManager::Instance()->WebCoroutine(RequestRoutine(shared_from_this(), method, std::move(url),
                                                               useUrlID, std::move(query), std::move(pairs),
                                                               std::move(raw), std::move(data)));
}

// The parameters are taken by value so that they live in the coroutine's frame until it ends;
// references to the caller's arguments could dangle after the first suspension. self keeps the
// JsonRequest and its lists alive in the same way.
platform::Routine JsonRequest::RequestRoutine(std::shared_ptr<JsonRequest> self, E_RequestMethod method,
                                              std::string url, bool useUrlID, std::optional<Pairs> query,
                                              std::optional<Pairs> pairs, std::optional<std::string> raw,
                                              EventData data) {
    std::vector<EventData>& inFlight = self->InFlight(method);
    // Listed before anything can fail, so that each way out passes through a function that takes
    // it off again.
    if (data) inFlight.push_back(data);
    std::optional<std::string> address = self->makeRequestUrl(url, useUrlID, query ? &*query : nullptr);
    std::optional<std::string> body = raw;
    // Pairs take the place of raw text. If they give no object, the address is dropped, which
    // leaves request null and leads to ResErrorFunc below.
    if (pairs) {
        if (auto object = JsonRequestUtility::ToJsonObject(&*pairs))
            body = JsonRequestUtility::Write(*object);
        else
            address.reset();
    }
    auto request = address ? std::make_shared<platform::WebRequest>(*address, MethodName(method)) : nullptr;
    // The body goes up raw; its Content-Type is the engine's own header.
    if (request && body) request->SetUploadData(std::move(*body), "");
    // Must come before Send: request may be null up to here, and is known to exist after this
    // check.
    if (!SetRequestHeader(request, data)) {
        self->ResErrorFunc(data, inFlight);
        co_return;
    }
    co_await request->Send();
    if (data) {
        // Stored before the result is judged, because the success and the error listeners both
        // receive resJsonResult; an error listener can thus read the server's reply, and
        // IsBadRequest can take the code and message from it.
        data->resJsonResult.strResJsonText = request->downloadText();
        data->m_WebRequest = request;
    }
    if (request->result() == platform::WebRequest::Result::Success)
        self->ResSuccessFunc(data, inFlight);
    else
        self->ResErrorFunc(data, inFlight);
}

}  // namespace HALCY::Common
