/*
 * Runs each HTTP request as a routine and reports its outcome through two events, to which at most
 * one registered delegate set is hooked at a time.
 */
#include "framework/net/HCHttpNetworkModule.h"

#include "platform/net/WebRequest.h"

namespace HALCY::Common {

void HCHttpNetworkModule::AddDelegates(std::shared_ptr<HCNetworkEventDelegate> d) {
    // Removing the old set first prevents double reports; passing null therefore just unregisters.
    RemoveDelegates();
    if (!d) return;
    delegates = std::move(d);
    // The handlers hold only a weak reference, so they do not extend the delegate's life; lock()
    // keeps it alive during a callback.
    std::weak_ptr<HCNetworkEventDelegate> weak = delegates;
    errorHandler_ = [weak](int64_t code, const std::string& err) {
        if (auto d = weak.lock(); d && d->onHttpError) d->onHttpError(code, err);
    };
    successHandler_ = [weak](const std::string& method, const std::string& data) {
        if (auto d = weak.lock(); d && d->onHttpSuccess) d->onHttpSuccess(method, data);
    };
    onHttpError += errorHandler_;
    onHttpSuccess += successHandler_;
}

void HCHttpNetworkModule::RemoveDelegates() {
    if (!delegates) return;
    onHttpError -= errorHandler_;
    onHttpSuccess -= successHandler_;
    delegates.reset();
}

// The strings are taken by value because the routine outlives the caller's arguments while it
// waits.
platform::Routine HCHttpNetworkModule::RequestHttp(std::string method, std::string url, std::string json) {
    platform::WebRequest request(url, method);
    request.SetRequestHeader("accept", "*/*");
    if (!json.empty()) {
        request.SetRequestHeader("Content-Type", "application/json");
        request.SetUploadData(std::move(json), "");
    }
    co_await request.Send();
    // A success with an empty body raises neither event.
    if (request.result() != platform::WebRequest::Result::Success)
        onHttpError(request.responseCode(), request.downloadText());
    else if (!request.downloadText().empty())
        onHttpSuccess(method, request.downloadText());
}

}  // namespace HALCY::Common
