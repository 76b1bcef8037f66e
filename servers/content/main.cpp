// The reference content server: content_server --root DIR [--host H] [--port P] [faults...]
// Serves catalogs, their hash files and bundles from a folder. The faults make a poor network for
// trying clients: --fail PATH:N[:drop], --slow PATH:MS, --stall PATH:N, --missing PATH.
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include "servers/content/ContentServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

// Usage under the name the program was started by (installed, it is jellybox-content-server).
std::string usage;

void SetUsage(const char* argv0) {
    std::string name = argv0;
    name = name.substr(name.find_last_of('/') + 1);
    std::string pad(name.size(), ' ');
    usage = "usage: " + name +
            " --root DIR [--host H] [--port P] [--fail PATH:N[:drop]] [--slow PATH:MS]\n"
            "       " +
            pad +
            " [--stall PATH:N] [--missing PATH]\n"
            "  the reference content server: serves catalogs, their hash files and bundles from DIR\n"
            "  port 0 picks a free one; PATH is a request path such as /catalog.json\n";
}

int Usage() {
    std::cerr << usage;
    return 2;
}

// "PATH:N" or "PATH:N:drop" into its parts.
bool SplitFault(const std::string& value, std::string& path, int& n, std::string& mode) {
    size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    path = value.substr(0, colon);
    std::string rest = value.substr(colon + 1);
    size_t second = rest.find(':');
    mode = second == std::string::npos ? "" : rest.substr(second + 1);
    n = std::stoi(rest.substr(0, second));
    return n >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    content_server::ContentServer::Options options;
    SetUsage(argv[0]);
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << usage;
        return 0;
    }
    for (int i = 1; i < argc; i += 2) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        std::string value = argv[i + 1];
        std::string path, mode;
        int n = 0;
        try {
            if (arg == "--root") {
                options.root = value;
            } else if (arg == "--host") {
                options.host = value;
            } else if (arg == "--port") {
                options.port = std::stoi(value);
            } else if (arg == "--missing") {
                options.faults[value].missing = true;
            } else if (arg == "--fail" || arg == "--slow" || arg == "--stall") {
                if (!SplitFault(value, path, n, mode)) return Usage();
                auto& f = options.faults[path];
                if (arg == "--fail") {
                    if (!mode.empty() && mode != "drop") return Usage();
                    f.failFirst = n;
                    f.dropped = mode == "drop";
                } else if (arg == "--slow") {
                    f.slowMs = n;
                } else {
                    f.stallFirst = n;
                }
            } else {
                return Usage();
            }
        } catch (const std::exception&) {
            return Usage();
        }
    }
    if (options.root.empty()) return Usage();

    content_server::ContentServer server(options);
    if (server.Start() < 0) {
        std::cerr << "content_server: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    std::cout << "listening on " << server.baseUrl() << std::endl;
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
