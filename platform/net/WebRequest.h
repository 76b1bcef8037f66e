#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

namespace detail {
struct WebTransfer;
}

// One HTTP request. Send() starts it on the engine's transfer loop (libcurl multi), which runs
// once a frame at the end of the frame: the main thread never waits on the network, and results
// show from the next frame on. TLS peers are always verified; redirects are followed over http and
// https only. Destroying the request (or its owner, or the routine that holds it) cancels it.
// Nothing about a request is logged unless SetLogTraffic(true) asks for it. Main thread only.
// A moved-from request is empty: assign to it or destroy it.
class WebRequest {
public:
    // Numbered as the game's error records expect.
    enum class Result {
        InProgress = 0,
        Success = 1,
        ConnectionError = 2,
        ProtocolError = 3,
        DataProcessingError = 4
    };

    static constexpr size_t kDefaultMaxResponseBytes = 64u << 20;
    static constexpr int kDefaultStallSeconds = 30;

    explicit WebRequest(std::string url = {}, std::string method = "GET");
    ~WebRequest();
    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    static WebRequest Get(std::string url) { return WebRequest(std::move(url), "GET"); }
    static WebRequest Head(std::string url) { return WebRequest(std::move(url), "HEAD"); }
    static WebRequest Delete(std::string url) { return WebRequest(std::move(url), "DELETE"); }
    static WebRequest Post(std::string url, std::string body,
                           std::string contentType = "application/x-www-form-urlencoded");
    static WebRequest Put(std::string url, std::string body,
                          std::string contentType = "application/octet-stream");
    static WebRequest Patch(std::string url, std::string body,
                            std::string contentType = "application/octet-stream");

    // Set before Send. Methods are upper-case letters; header names and values may not hold line
    // breaks (such a header is refused with a logged error).
    void SetUrl(std::string url);
    void SetMethod(std::string method);
    void SetRequestHeader(const std::string& name, const std::string& value);
    // The raw body; an empty content type sends none.
    void SetUploadData(std::string body, std::string contentType = "application/octet-stream");
    void SetTimeout(int seconds);            // the whole transfer; 0: none
    void SetMaxResponseBytes(size_t bytes);  // a longer body ends as a data processing error
    void SetStallSeconds(int seconds);       // a transfer with no byte for that long is abandoned
    void SetCaFile(std::string pemPath);     // trust these certificates instead of the system's
    void SetLogTraffic(bool on);             // log method, address, header names and the outcome

    const std::string& url() const;
    const std::string& method() const;
    int timeout() const;  // seconds; 0: none

    // co_await request.Send() from a routine resumes once the request has finished.
    struct SendAwaiter {
        std::shared_ptr<const detail::WebTransfer> transfer;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle h);
        void await_resume() const noexcept {}
    };
    // Starts the transfer (once; a second call only returns the awaiter).
    SendAwaiter Send();
    // Cancels a transfer in progress: it ends as a connection error "Request aborted".
    void Abort();

    bool isDone() const;
    Result result() const;
    long responseCode() const;                // 0 until a status line arrived
    const std::string& error() const;         // empty on success
    const std::string& downloadText() const;  // the response body as received (bytes)
    // Response header by case-insensitive name; empty when absent.
    std::string GetResponseHeader(const std::string& name) const;
    const std::vector<std::pair<std::string, std::string>>& responseHeaders() const;

    // Percent-encodes everything but letters, digits and "-._~" (a space becomes "%20").
    static std::string EscapeURL(std::string_view text);
    // A host name for this machine: "localhost", "::1" (bracketed or not), or 127.x.y.z.
    static bool IsLoopbackHost(std::string_view host);
    // Moves every transfer forward without waiting. The frame loop calls it; code that runs
    // without an engine calls it itself.
    static void PumpAll();
    static size_t activeCount();
    // Headless runs: the end-of-frame pump waits until every transfer in flight has finished (or
    // hit its own time limits), so an answer shows on the frame after its request whatever the
    // machine's speed, and a seeded run replays. A windowed game never waits on the network. Off
    // again when the engine ends.
    static void SetFinishWithinFrame(bool on);

private:
    std::shared_ptr<detail::WebTransfer> t_;
};

}  // namespace platform
