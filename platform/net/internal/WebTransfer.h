#pragma once
// Internal to platform/net: one request's state and the curl multi loop that moves it.
#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/WebRequest.h"

namespace platform::detail {

struct WebTransfer {
    // What the caller set.
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool hasBody = false;
    int timeoutSeconds = 0;
    int stallSeconds = WebRequest::kDefaultStallSeconds;
    size_t maxResponseBytes = WebRequest::kDefaultMaxResponseBytes;
    std::string caFile;
    bool logTraffic = false;

    // What came back.
    bool started = false;
    bool done = false;
    WebRequest::Result result = WebRequest::Result::InProgress;
    long status = 0;
    std::string error;
    std::string response;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    bool tooLarge = false;
    bool stalled = false;
    bool followsRedirects = true;  // false for a request that carries credentials

    // While on the loop.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    curl_off_t bytesSeen = 0;
    std::chrono::steady_clock::time_point lastByte;
};

// The process-wide curl multi handle. Adding a transfer hooks the pump into the current engine's
// end of frame, once per engine.
class TransferLoop {
public:
    static void Start(const std::shared_ptr<WebTransfer>& t);
    static void Cancel(WebTransfer& t, const char* reason);
    static void Pump();
    static size_t activeCount();
    static void SetFinishWithinFrame(bool on);
};

}  // namespace platform::detail
