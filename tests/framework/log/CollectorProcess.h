#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ServerProcess.h"

namespace testing_support {

// The reference log collector (servers/log_collector) run as a child process on a free
// loopback port, recording each request it receives into a file the test reads.
class CollectorProcess {
public:
    // Extra arguments go to the collector (--delay-ms N). Fails the test when it cannot start.
    explicit CollectorProcess(std::vector<std::string> args = {}, const std::string& token = "");
    ~CollectorProcess();
    CollectorProcess(const CollectorProcess&) = delete;
    CollectorProcess& operator=(const CollectorProcess&) = delete;

    bool running() const { return server_ && server_->running(); }
    const std::string& storeUrl() const { return url_; }
    // The requests recorded so far, one JSON object each (see LogCollector::Options::onRequest).
    std::vector<nlohmann::json> requests() const;
    void Stop();

    // A store address on loopback where nothing listens.
    static std::string DeadStoreUrl();

private:
    std::unique_ptr<ServerProcess> server_;
    std::string url_;
    std::string outFile_;
};

}  // namespace testing_support
