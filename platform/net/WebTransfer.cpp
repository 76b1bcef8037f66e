/*
 * Runs HTTP requests on one curl multi handle, polled from the end-of-frame hook instead of a
 * thread of its own. Start turns a WebTransfer into a configured easy handle and puts both in the
 * live map; Pump lets curl move the data, which arrives through OnBody, OnHeader and OnProgress,
 * and hands finished handles to Finish. Finish and Cancel first Release the curl side, then End
 * records the outcome and sets done. The shared state has no lock, so calls belong on one thread.
 */
#include "platform/net/internal/WebTransfer.h"

#include <strings.h>

#include <map>
#include <string_view>

#include "platform/core/Debug.h"
#include "platform/core/EndOfFrameHook.h"
#include "platform/core/RunState.h"

namespace platform::detail {
namespace {

using Result = WebRequest::Result;

// The map's shared_ptr keeps a transfer alive while curl holds raw pointers into it: the error
// buffer, the body and the callbacks' user data.
struct Loop {
    CURLM* multi = nullptr;
    std::map<CURL*, std::shared_ptr<WebTransfer>> live;
    EndOfFrameHook hook{[] { TransferLoop::Pump(); }};
    // When set, Pump blocks until no transfer is left instead of making one pass.
    bool finishWithinFrame = false;
};

// Never freed: a request kept in a static may be destroyed after any exit-time teardown.
Loop& loop() {
    static Loop* l = [] {
        // Global set-up has to come before the first handle; the static's initializer runs it just
        // once.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto* created = new Loop;
        created->multi = curl_multi_init();
        return created;
    }();
    return *l;
}

// The result is a view into the caller's buffer, so it must be copied before that buffer goes
// away.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    size_t bytes = size * count;
    // The cap is inclusive: with a cap of 10 and 8 bytes held, 2 more are accepted and 3 are
    // refused. curl reports the refusal as a plain write error, so tooLarge tells Finish the real
    // cause.
    if (t->response.size() + bytes > t->maxResponseBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    t->response.append(data, bytes);
    return bytes;
}

// Called by curl once per header line. The blank line that ends the headers has no colon and is
// dropped; a value may hold colons, since the split is at the first one.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    std::string_view line = Trim(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {  // a new response (after a redirect or an interim one)
        t->statusLine = line;
        // Without this, the headers of each redirect hop would pile up in front of the final
        // response's.
        t->responseHeaders.clear();
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
        t->responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * count;
}

// Abandons a transfer that has moved no byte either way for its stall time. (curl's own low-speed
// check averages over several seconds, so a burst before the stall hides it for that long.)
int OnProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* t = static_cast<WebTransfer*>(user);
    auto now = std::chrono::steady_clock::now();
    // Any change counts as progress, even a drop when curl restarts its counters for a new request
    // after a redirect.
    if (down + up != t->bytesSeen) {
        t->bytesSeen = down + up;
        t->lastByte = now;
        return 0;
    }
    // A stall time of 0 turns the check off. A non-zero return makes curl abort the transfer, and
    // the flag lets Finish name the stall instead of a generic abort.
    if (t->stallSeconds > 0 && now - t->lastByte >= std::chrono::seconds(t->stallSeconds)) {
        t->stalled = true;
        return 1;
    }
    return 0;
}

// Names only, for the log: the values may be secrets.
std::string HeaderNames(const WebTransfer& t) {
    std::string names;
    for (auto& [name, value] : t.headers) names += (names.empty() ? "" : ", ") + name;
    return names.empty() ? "none" : names;
}

// Takes a transfer off the loop; a second call does nothing because easy is null by then. The
// header list is freed after the handle that refers to it.
void Release(Loop& l, WebTransfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(l.multi, t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
    CURL* key = t.easy;
    t.easy = nullptr;
    // Comes last because it drops the loop's reference, which may be the final one. Callers that
    // go on to use t, as End does, must hold their own.
    l.live.erase(key);
}

// Records the outcome, whether or not the transfer ever reached the loop. Called after Release, so
// that a done transfer has no curl handle left.
void End(WebTransfer& t, Result result, std::string error) {
    t.result = result;
    t.error = std::move(error);
    t.done = true;
    if (t.logTraffic)
        Debug::Log("http: " + t.method + " " + t.url + " -> " + std::to_string(t.status) + " (" +
                   std::to_string(t.response.size()) + " bytes)" + (t.error.empty() ? "" : ": " + t.error));
}

// Headers that carry no credentials; any other may (a token, a key, a cookie).
bool CarriesCredentials(const WebTransfer& t) {
    // An allow list, so an unknown header counts as a credential: Accept alone gives false, adding
    // X-Trace gives true and turns redirects off.
    static const char* const plain[] = {"Accept",     "Accept-Encoding", "Accept-Language",
                                        "User-Agent", "Cache-Control",   "Content-Type"};
    for (auto& [name, value] : t.headers) {
        bool known = false;
        for (const char* p : plain) known = known || strcasecmp(name.c_str(), p) == 0;
        if (!known) return true;
    }
    return false;
}

// Everything needed from the handle is read before Release destroys it; location points into the
// handle's memory, hence the copy into redirect.
void Finish(Loop& l, WebTransfer& t, CURLcode code) {
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
    const char* location = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    std::string redirect = location ? location : "";
    std::string detail = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    Release(l, t);
    // curl calls an exchange OK whatever the HTTP status, so a 404 arrives here and becomes a
    // ProtocolError. So does a redirect that curl was told not to follow.
    if (code == CURLE_OK) {
        if (!t.followsRedirects && !redirect.empty())
            End(t, Result::ProtocolError,
                "redirect to " + redirect + " not followed: the request carries credentials");
        else if (t.status >= 400)
            End(t, Result::ProtocolError,
                t.statusLine.empty() ? "HTTP " + std::to_string(t.status) : t.statusLine);
        else
            End(t, Result::Success, {});
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        // tooLarge and stalled are tested ahead of the general codes, because aborts from the
        // callbacks would otherwise be reported with curl's own vague text.
        End(t, Result::DataProcessingError,
            "response larger than " + std::to_string(t.maxResponseBytes) + " bytes");
    } else if (t.stalled) {
        End(t, Result::ConnectionError,
            "transfer stalled for " + std::to_string(t.stallSeconds) + " seconds");
    } else if (code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_WRITE_ERROR) {
        End(t, Result::DataProcessingError, detail);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        End(t, Result::ConnectionError, "Request timeout: " + detail);
    } else {
        End(t, Result::ConnectionError, detail);
    }
}

// A peer on this machine: compressing its answers costs both ends and saves nothing.
bool OnLoopback(const std::string& url) {
    // A URL that cannot be parsed counts as not loopback. Both clean-up calls accept null, so the
    // failure paths need no extra branches.
    CURLU* parsed = curl_url();
    char* host = nullptr;
    bool loopback = false;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK)
        loopback = WebRequest::IsLoopbackHost(host);
    curl_free(host);
    curl_url_cleanup(parsed);
    return loopback;
}

// The caller owns the list: it goes into headerList, and Release frees it.
curl_slist* BuildHeaders(const WebTransfer& t) {
    curl_slist* list = nullptr;
    bool contentType = false;
    for (auto& [name, value] : t.headers) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        list = curl_slist_append(list, line.c_str());
        if (strcasecmp(name.c_str(), "Content-Type") == 0) contentType = true;
    }
    // A name with nothing after the colon tells curl to leave that header out.
    if (t.hasBody && !contentType) list = curl_slist_append(list, "Content-Type:");  // no form default
    return curl_slist_append(list, "Expect:");  // no 100-continue pause before bodies
}

}  // namespace

// Failures end the transfer before this returns, so the caller may find it done at once.
void TransferLoop::Start(const std::shared_ptr<WebTransfer>& shared) {
    Loop& l = loop();
    WebTransfer& t = *shared;
    t.started = true;
    CURL* e = curl_easy_init();
    if (!e) return End(t, Result::ConnectionError, "cannot start a transfer");
    // curl_easy_setopt is variadic and converts nothing: each value must already have the type
    // curl reads, hence the 1L literals and the casts.
    auto set = [e](CURLoption o, auto v) { curl_easy_setopt(e, o, v); };
    set(CURLOPT_URL, t.url.c_str());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_WRITEFUNCTION, &OnBody);
    set(CURLOPT_WRITEDATA, &t);
    set(CURLOPT_HEADERFUNCTION, &OnHeader);
    set(CURLOPT_HEADERDATA, &t);
    // Credentials never follow a redirect, which may lead to another host; and https never
    // falls back to plain http.
    t.followsRedirects = !CarriesCredentials(t);
    set(CURLOPT_FOLLOWLOCATION, t.followsRedirects ? 1L : 0L);
    set(CURLOPT_MAXREDIRS, 10L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, strncasecmp(t.url.c_str(), "https:", 6) == 0 ? "https" : "http,https");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // Clearing the CA directory as well leaves the given file as the only source of trust.
    if (!t.caFile.empty()) {
        set(CURLOPT_CAINFO, t.caFile.c_str());
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    if (!OnLoopback(t.url)) set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_TIMEOUT, static_cast<long>(t.timeoutSeconds));
    set(CURLOPT_CONNECTTIMEOUT, 30L);
    // Starts the stall clock, so time spent connecting counts too. Left at its default, the first
    // progress call could already see an expired stall.
    t.lastByte = std::chrono::steady_clock::now();
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
    set(CURLOPT_XFERINFODATA, &t);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxResponseBytes));

    // CUSTOMREQUEST replaces only the verb. A PUT with a body is sent through the POSTFIELDS set
    // below, under the name PUT.
    if (t.method == "GET")
        set(CURLOPT_HTTPGET, 1L);
    else if (t.method == "HEAD")
        set(CURLOPT_NOBODY, 1L);
    else if (t.method == "POST")
        set(CURLOPT_POST, 1L);
    else
        set(CURLOPT_CUSTOMREQUEST, t.method.c_str());
    // A POST without a body still sets a size of 0; otherwise curl would try to read one through
    // its default read callback. curl keeps the pointer without copying, so body must stay
    // unchanged until Release.
    if (t.hasBody || t.method == "POST") {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        set(CURLOPT_POSTFIELDS, t.body.data());
    }
    t.headerList = BuildHeaders(t);
    set(CURLOPT_HTTPHEADER, t.headerList);

    if (t.logTraffic) Debug::Log("http: " + t.method + " " + t.url + " (headers: " + HeaderNames(t) + ")");
    // Recorded before the handle is added, so that Release can undo a failed add.
    t.easy = e;
    l.live[e] = shared;
    if (curl_multi_add_handle(l.multi, e) != CURLM_OK) {
        Release(l, t);
        return End(t, Result::ConnectionError, "cannot start a transfer");
    }
    // Without the hook nothing would call Pump and the transfer would not move.
    l.hook.Ensure();
}

// Ends a running transfer at once, with no further callbacks. One that is done keeps its result.
// The caller must hold its own reference, as Release drops the loop's.
void TransferLoop::Cancel(WebTransfer& t, const char* reason) {
    if (t.done || !t.started) return;
    Release(loop(), t);
    End(t, Result::ConnectionError, reason);
}

// Advances all live transfers. Normally it makes one pass without waiting; with finishWithinFrame
// it repeats until the map is empty.
void TransferLoop::Pump() {
    Loop& l = loop();
    while (!l.live.empty()) {
        int running = 0;
        curl_multi_perform(l.multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(l.multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            auto it = l.live.find(m->easy_handle);
            if (it == l.live.end()) continue;
            std::shared_ptr<WebTransfer> t = it->second;  // keeps it alive past its removal
            // The result is passed by value because curl's message is no longer valid once Release
            // removes the handle.
            Finish(l, *t, m->data.result);
        }
        if (!l.finishWithinFrame || l.live.empty()) return;
        // Wakes on traffic or on curl's own timers (time-outs); the progress check that abandons a
        // stalled transfer runs at least this often.
        curl_multi_poll(l.multi, nullptr, 0, 100, nullptr);
    }
}

size_t TransferLoop::activeCount() { return loop().live.size(); }

void TransferLoop::SetFinishWithinFrame(bool on) {
    // The static registers the reset on the first call only, however often the flag is changed.
    [[maybe_unused]] static const bool reset = ResetWhenEngineEnds([] { loop().finishWithinFrame = false; });
    loop().finishWithinFrame = on;
}

}  // namespace platform::detail
