// The ranking service: ranking_service [--listen HOST:PORT] [--store sqlite:FILE|redis://HOST:PORT]
//                                      [--developer] [--compat] [--top N] [--rate-burst N]
//                                      [--rate-per-second N] [--max-body BYTES] [--geo-country CC]
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include "servers/ranking/RankingService.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

int Usage() {
    std::cerr << "usage: ranking_service [--listen HOST:PORT] [--store sqlite:FILE|redis://HOST:PORT]\n"
                 "                       [--developer] [--compat] [--top N] [--rate-burst N]\n"
                 "                       [--rate-per-second N] [--max-body BYTES] [--geo-country CC]\n"
                 "  port 0 picks a free one; --developer needs a loopback address\n";
    return 2;
}

bool ParseListen(const std::string& value, ranking::RankingService::Options& o) {
    std::string v = value.rfind("http://", 0) == 0 ? value.substr(7) : value;
    size_t colon = v.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = v.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    o.host = host;
    o.port = std::stoi(v.substr(colon + 1));
    return o.port >= 0 && o.port < 65536;
}

}  // namespace

int main(int argc, char** argv) {
    ranking::RankingService::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--developer") {
            options.developer = true;
            continue;
        }
        if (arg == "--compat") {
            options.compat = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        std::string value = argv[++i];
        try {
            if (arg == "--listen") {
                if (!ParseListen(value, options)) return Usage();
            } else if (arg == "--store") {
                options.store = value;
            } else if (arg == "--top") {
                options.topCount = std::stoi(value);
            } else if (arg == "--rate-burst") {
                options.rateBurst = std::stod(value);
            } else if (arg == "--rate-per-second") {
                options.ratePerSecond = std::stod(value);
            } else if (arg == "--max-body") {
                options.maxBodyBytes = std::stoul(value);
            } else if (arg == "--geo-country") {
                options.geoCountry = value;
            } else {
                return Usage();
            }
        } catch (const std::exception&) {
            return Usage();
        }
    }
    if (options.topCount < 1) return Usage();

    ranking::RankingService service(options);
    std::string error;
    if (service.Start(&error) < 0) {
        std::cerr << "ranking_service: " << error << "\n";
        return 1;
    }
    std::cout << "listening on " << service.url() << std::endl;
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    service.Stop();
    return 0;
}
