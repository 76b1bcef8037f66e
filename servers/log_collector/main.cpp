// The reference log collector: log_collector [--host H] [--port P] [--out FILE] [--delay-ms N]
// Prints every entry it stores; with --out it also appends each request it receives as one JSON
// line. A token, when wanted, comes from the environment (JELLYBOX_FERRIN_TOKEN), so that it
// shows in no process list.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "servers/log_collector/LogCollector.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

// Usage under the name the program was started by (installed, it is jellybox-log-collector).
std::string usage;

void SetUsage(const char* argv0) {
    std::string name = argv0;
    name = name.substr(name.find_last_of('/') + 1);
    usage = "usage: " + name +
            " [--host H] [--port P] [--out FILE] [--delay-ms N]\n"
            "  the reference log collector: stores and prints the log entries the game sends\n"
            "  port 0 picks a free one; a token, if any, is read from JELLYBOX_FERRIN_TOKEN\n";
}

int Usage() {
    std::cerr << usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    log_collector::LogCollector::Options options;
    std::string out;
    SetUsage(argv[0]);
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << usage;
        return 0;
    }
    for (int i = 1; i < argc; i += 2) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        std::string value = argv[i + 1];
        try {
            if (arg == "--host")
                options.host = value;
            else if (arg == "--port")
                options.port = std::stoi(value);
            else if (arg == "--out")
                out = value;
            else if (arg == "--delay-ms")
                options.delay = std::chrono::milliseconds(std::stoi(value));
            else
                return Usage();
        } catch (const std::exception&) {
            return Usage();
        }
    }
    if (const char* token = std::getenv("JELLYBOX_FERRIN_TOKEN")) options.token = token;

    std::ofstream file;
    if (!out.empty()) {
        file.open(out, std::ios::app);
        if (!file) {
            std::cerr << "log_collector: cannot write " << out << "\n";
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
        std::cerr << "log_collector: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    std::cout << "listening on " << collector.storeUrl() << (options.token.empty() ? "" : " (token required)")
              << std::endl;
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    collector.Stop();
    return 0;
}
