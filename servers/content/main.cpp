// The reference content server: content_server --root DIR [--host H] [--port P] [faults...]
// Serves catalogs, their hash files and bundles from a folder. The faults make a poor network for
// trying clients: --fail PATH:N[:drop], --slow PATH:MS, --stall PATH:N, --missing PATH.
#include <iostream>
#include <string>

#include "servers/common/CommandLine.h"
#include "servers/content/ContentServer.h"

namespace {

// "PATH:N" or "PATH:N:drop" into its parts.
bool SplitFault(const std::string& value, std::string& path, int& n, std::string& mode) {
    // The path ends at the first colon, so it cannot hold one itself. "/a.json:3:drop" gives path
    // "/a.json", n 3 and mode "drop"; without a second colon, substr(0, npos) hands the whole rest
    // to Number and mode is empty.
    size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    path = value.substr(0, colon);
    std::string rest = value.substr(colon + 1);
    size_t second = rest.find(':');
    mode = second == std::string::npos ? "" : rest.substr(second + 1);
    n = static_cast<int>(servers::Number(rest.substr(0, second), 0, 1'000'000'000));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    content_server::ContentServer::Options options;
    servers::CommandLine line(
        argv[0],
        {"--root DIR [--host H] [--port P] [--fail PATH:N[:drop]] [--slow PATH:MS]",
         "[--stall PATH:N] [--missing PATH]"},
        "  the reference content server: serves catalogs, their hash files and bundles from DIR\n"
        "  port 0 picks a free one; PATH is a request path such as /catalog.json\n");
    line.Text("--root", options.root).Text("--host", options.host).Whole("--port", options.port, 0, 65535);
    line.Value("--missing", [&](const std::string& v) { return options.faults[v].missing = true; });
    // The three options share one callback, which runs in Parse, after the loop has ended. It
    // therefore holds its own copy of the option name, as a std::string so that == compares text
    // and not pointers.
    for (const char* fault : {"--fail", "--slow", "--stall"})
        line.Value(fault, [&options, fault = std::string(fault)](const std::string& v) {
            std::string path, mode;
            int n = 0;
            if (!SplitFault(v, path, n, mode)) return false;
            // Finds or creates the entry, so --slow and --stall for the same path add up, while a
            // repeated option replaces its earlier value.
            auto& f = options.faults[path];
            if (fault == "--fail") {
                if (!mode.empty() && mode != "drop") return false;
                f.failFirst = n;
                f.dropped = mode == "drop";
            } else if (!mode.empty()) {
                return false;
            } else if (fault == "--slow") {
                f.slowMs = n;
            } else {
                f.stallFirst = n;
            }
            return true;
        });
    if (auto status = line.Parse(argc, argv)) return *status;
    // Options gives root no default, unlike host and port.
    if (options.root.empty()) return line.Refuse("--root is needed");

    content_server::ContentServer server(options);
    if (server.Start() < 0) {
        std::cerr << line.program() << ": cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    // baseUrl has the bound port, so with --port 0 the chosen one can be read here; endl flushes
    // the line at once, even into a pipe.
    std::cout << "listening on " << server.baseUrl() << std::endl;
    servers::WaitForStopSignal();
    server.Stop();
    return 0;
}
