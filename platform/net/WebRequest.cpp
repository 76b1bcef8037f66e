/*
 * Implements a movable handle over a shared WebTransfer: setters fill in its request fields, Send
 * passes it to TransferLoop, and getters read its outcome. Awaiters share the same transfer, so
 * they can still see it finish after the handle has gone. Letting go of a transfer by destruction
 * or assignment cancels it first. Getters and Abort accept a moved-from handle, but setters and
 * Send dereference the pointer and need a live one.
 */
#include "platform/net/WebRequest.h"

#include <strings.h>

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/net/internal/WebTransfer.h"

namespace platform {

using detail::TransferLoop;
using detail::WebTransfer;

namespace {

// Getters read this default transfer when the handle is moved-from. It is static because several
// of them return references, which would dangle if they pointed into a temporary.
const WebTransfer& Empty() {
    static const WebTransfer empty;
    return empty;
}

// Headers are separated by line breaks, so a CR or LF inside one would start another header.
bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

// The method goes through SetMethod's check, so a refused one leaves the transfer's default in
// place.
WebRequest::WebRequest(std::string url, std::string method) : t_(std::make_shared<WebTransfer>()) {
    t_->url = std::move(url);
    SetMethod(std::move(method));
}

WebRequest::~WebRequest() {
    if (t_) TransferLoop::Cancel(*t_, "Request aborted");
}

// Moving a shared_ptr leaves the source null, so the source's destructor then cancels nothing.
WebRequest::WebRequest(WebRequest&& o) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
    // Without this test, assigning a request to itself would cancel its own transfer.
    if (this != &o) {
        // Dropping the pointer alone would not stop the old transfer, since awaiters may still
        // hold it.
        if (t_) TransferLoop::Cancel(*t_, "Request aborted");
        t_ = std::move(o.t_);
    }
    return *this;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    WebRequest r(std::move(url), "POST");
    r.SetUploadData(std::move(body), std::move(contentType));
    return r;
}

WebRequest WebRequest::Put(std::string url, std::string body, std::string contentType) {
    WebRequest r(std::move(url), "PUT");
    r.SetUploadData(std::move(body), std::move(contentType));
    return r;
}

WebRequest WebRequest::Patch(std::string url, std::string body, std::string contentType) {
    WebRequest r(std::move(url), "PATCH");
    r.SetUploadData(std::move(body), std::move(contentType));
    return r;
}

void WebRequest::SetUrl(std::string url) { t_->url = std::move(url); }

void WebRequest::SetMethod(std::string method) {
    // The empty case needs its own test because all_of is true for an empty range. "get" is
    // refused and the earlier method stays.
    bool valid = !method.empty() &&
                 std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (!valid) {
        Debug::LogAssert("WebRequest: a method is upper-case letters (GET, POST...); keeping " + t_->method);
        return;
    }
    t_->method = std::move(method);
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // Only the name is checked for a colon, which is what separates it from the value; a value
    // such as "12:30" is accepted. A refused header is left out and the request stays usable.
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
        Debug::LogError(
            "WebRequest: refused a header whose name is empty or that holds a line break or colon");
        return;
    }
    auto& headers = t_->headers;
    // Header names ignore case, so setting "content-type" after "Content-Type" replaces the value
    // but keeps the first spelling and position. A name is therefore held at most once.
    auto same = [&](auto& h) { return strcasecmp(h.first.c_str(), name.c_str()) == 0; };
    auto it = std::find_if(headers.begin(), headers.end(), same);
    if (it != headers.end())
        it->second = value;
    else
        headers.emplace_back(name, value);
}

void WebRequest::SetUploadData(std::string body, std::string contentType) {
    t_->body = std::move(body);
    // The flag keeps an empty body distinct from having no body at all.
    t_->hasBody = true;
    if (!contentType.empty()) SetRequestHeader("Content-Type", contentType);
}

// Negative values become 0, so -5 means no limit, just as 0 does.
void WebRequest::SetTimeout(int seconds) { t_->timeoutSeconds = std::max(0, seconds); }
void WebRequest::SetMaxResponseBytes(size_t bytes) { t_->maxResponseBytes = bytes; }
void WebRequest::SetStallSeconds(int seconds) { t_->stallSeconds = std::max(0, seconds); }
void WebRequest::SetCaFile(std::string pemPath) { t_->caFile = std::move(pemPath); }
void WebRequest::SetLogTraffic(bool on) { t_->logTraffic = on; }

// Both arms of the conditional are lvalues, so nothing is copied and the reference points into the
// transfer itself. It must not be used after that transfer is gone or its field is changed.
const std::string& WebRequest::url() const { return (t_ ? *t_ : Empty()).url; }
const std::string& WebRequest::method() const { return (t_ ? *t_ : Empty()).method; }
int WebRequest::timeout() const { return t_ ? t_->timeoutSeconds : 0; }

// A finished request, or an awaiter with no transfer, continues at once without suspending.
bool WebRequest::SendAwaiter::await_ready() const noexcept { return !transfer || transfer->done; }

void WebRequest::SendAwaiter::await_suspend(Routine::Handle h) {
    // The waiting is left to WaitUntil. The predicate captures its own shared_ptr, so the done
    // flag stays readable even if the request is destroyed meanwhile.
    WaitUntil([t = transfer] { return t->done; }).await_suspend(h);
}

WebRequest::SendAwaiter WebRequest::Send() {
    // A started transfer is not started again, so several routines can await the same request.
    if (!t_->started) TransferLoop::Start(t_);
    return SendAwaiter{t_};
}

void WebRequest::Abort() {
    if (t_) TransferLoop::Cancel(*t_, "Request aborted");
}

bool WebRequest::isDone() const { return (t_ ? *t_ : Empty()).done; }
WebRequest::Result WebRequest::result() const { return (t_ ? *t_ : Empty()).result; }
long WebRequest::responseCode() const { return (t_ ? *t_ : Empty()).status; }
const std::string& WebRequest::error() const { return (t_ ? *t_ : Empty()).error; }
const std::string& WebRequest::downloadText() const { return (t_ ? *t_ : Empty()).response; }

const std::vector<std::pair<std::string, std::string>>& WebRequest::responseHeaders() const {
    return (t_ ? *t_ : Empty()).responseHeaders;
}

// The first match wins when a header is repeated, as Set-Cookie may be; responseHeaders() gives
// them all. A header with an empty value looks the same as an absent one.
std::string WebRequest::GetResponseHeader(const std::string& name) const {
    for (auto& [n, v] : responseHeaders())
        if (strcasecmp(n.c_str(), name.c_str()) == 0) return v;
    return {};
}

// Works byte by byte, so UTF-8 "é" (C3 A9) becomes "%C3%A9". The bytes are read as unsigned
// because a negative char would index before the digits table. '/', '?' and '&' are encoded too,
// so pass a single component, not a whole address.
std::string WebRequest::EscapeURL(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

bool WebRequest::IsLoopbackHost(std::string_view host) {
    return host == "localhost" || host == "::1" || host == "[::1]" ||
           (host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string_view::npos);
}

// These three act on the transfer loop that all requests share, not on one request.
void WebRequest::PumpAll() { TransferLoop::Pump(); }
size_t WebRequest::activeCount() { return TransferLoop::activeCount(); }
void WebRequest::SetFinishWithinFrame(bool on) { TransferLoop::SetFinishWithinFrame(on); }

}  // namespace platform
