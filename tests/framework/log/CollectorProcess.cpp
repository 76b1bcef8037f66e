/*
 * Runs the log collector as a child process and reads back what it recorded. The constructor picks
 * an output file and starts the server, requests() parses that file afresh on each call, and the
 * destructor stops the server before deleting the file.
 */
#include "tests/framework/log/CollectorProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/LoopbackPort.h"

namespace fs = std::filesystem;

namespace testing_support {

CollectorProcess::CollectorProcess(std::vector<std::string> args, const std::string& token) {
    static std::atomic<int> serial{0};
    // The process id separates parallel test runs and the serial separates collectors within one
    // run.
    outFile_ = (fs::temp_directory_path() /
                ("collector_" + std::to_string(getpid()) + "_" + std::to_string(serial++) + ".jsonl"))
                   .string();
    std::string binary = "log_collector/jellybox-log-collector";
    if (const char* env = std::getenv("JELLYBOX_LOG_COLLECTOR")) binary = env;
    std::vector<std::string> argv = {"--port", "0", "--out", outFile_};
    argv.insert(argv.end(), args.begin(), args.end());
    server_ = std::make_unique<ServerProcess>(
        binary, argv, std::map<std::string, std::string>{{"JELLYBOX_FERRIN_TOKEN", token}});
    // The address stays empty when the collector did not start.
    if (server_->running()) url_ = server_->address();
}

CollectorProcess::~CollectorProcess() {
    Stop();
    std::error_code ec;
    fs::remove(outFile_, ec);
}

void CollectorProcess::Stop() {
    if (server_) server_->Stop();
}

std::vector<nlohmann::json> CollectorProcess::requests() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(outFile_);
    for (std::string line; std::getline(in, line);) {
        // Parsing without exceptions lets a line that is not complete JSON, such as one still
        // being written, be skipped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

std::string CollectorProcess::DeadStoreUrl() {
    return "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/v2/store";
}

}  // namespace testing_support
