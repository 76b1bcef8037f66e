// The reference log collector: log_collector [--host H] [--port P] [--out FILE] [--delay-ms N]
// Prints every entry it stores; with --out it also appends each request it receives as one JSON
// line. A token, when wanted, comes from the environment (JELLYBOX_FERRIN_TOKEN), so that it
// shows in no process list.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "servers/common/CommandLine.h"
#include "servers/log_collector/LogCollector.h"

int main(int argc, char** argv) {
    log_collector::LogCollector::Options options;
    std::string out;
    servers::CommandLine line(
        argv[0], {"[--host H] [--port P] [--out FILE] [--delay-ms N]"},
        "  the reference log collector: stores and prints the log entries the game sends\n"
        "  port 0 picks a free one; a token, if any, is read from JELLYBOX_FERRIN_TOKEN\n");
    line.Text("--host", options.host).Whole("--port", options.port, 0, 65535).Text("--out", out);
    line.Value("--delay-ms", [&](const std::string& v) {
        options.delay = std::chrono::milliseconds(servers::Number(v, 0, 3'600'000));
        return true;
    });
    if (auto status = line.Parse(argc, argv)) return *status;
    if (const char* token = std::getenv("JELLYBOX_FERRIN_TOKEN")) options.token = token;

    std::ofstream file;
    if (!out.empty()) {
        file.open(out, std::ios::app);
        if (!file) {
            std::cerr << line.program() << ": cannot write " << out << "\n";
            return 1;
        }
    }
    options.onRequest = [&](const nlohmann::json& request) {
        if (file) file << request.dump() << "\n" << std::flush;
        if (request["status"] != 200) std::cout << "refused a request: status " << request["status"] << "\n";
        for (const auto& e : request["entries"]) {
            std::cout << "[" << e["logLevel"].get<std::string>() << "] "
                      << e["projectName"].get<std::string>() << " " << e["projectVersion"].get<std::string>()
                      << ": " << e["body"].get<std::string>() << "\n"
                      << e["callstack"].get<std::string>();
        }
        std::cout.flush();
    };

    log_collector::LogCollector collector(options);
    if (collector.Start() < 0) {
        std::cerr << line.program() << ": cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    std::cout << "listening on " << collector.storeUrl() << (options.token.empty() ? "" : " (token required)")
              << std::endl;
    servers::WaitForStopSignal();
    collector.Stop();
    return 0;
}
