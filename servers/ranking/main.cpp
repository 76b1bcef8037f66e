// The ranking service as a program; installed, it is jellybox-ranking-service.
#include <iostream>
#include <string>

#include "servers/common/CommandLine.h"
#include "servers/ranking/RankingService.h"

namespace {

// "HOST:PORT", "[V6]:PORT" or the same after "http://".
bool ParseListen(const std::string& value, ranking::RankingService::Options& o) {
    std::string v = value.rfind("http://", 0) == 0 ? value.substr(7) : value;
    // The last colon splits host from port, because an IPv6 host holds colons of its own:
    // "[::1]:8080" gives "[::1]" and "8080". A value with no colon, or with nothing before it, is
    // refused.
    size_t colon = v.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = v.substr(0, colon);
    // The brackets only set an IPv6 host apart from its port, so "[::1]" is stored as "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    o.host = host;
    o.port = static_cast<int>(servers::Number(v.substr(colon + 1), 0, 65535));
    return true;
}

// std::stod stops at the first character it can't use, so `used` must reach the end: "5x" uses 1
// of 2 characters and throws. The range test is written negated so that NaN, for which each
// comparison is false, throws too.
double Rate(const std::string& value) {
    size_t used = 0;
    double rate = std::stod(value, &used);
    if (used != value.size() || !(rate >= 0 && rate <= 1e9)) throw std::invalid_argument(value);
    return rate;
}

}  // namespace

int main(int argc, char** argv) {
    ranking::RankingService::Options options;
    servers::CommandLine line(
        argv[0],
        {"[--listen HOST:PORT] [--store sqlite:FILE|redis://HOST:PORT]",
         "[--developer] [--compat] [--top N] [--rate-burst N] [--rate-per-second N]",
         "[--max-body BYTES] [--geo-country CC] [--workers N]"},
        "  the reference ranking service: nicknames, best scores and ranks of the game's boards\n"
        "  port 0 picks a free one; --developer needs a loopback address\n");
    // The lambdas and references write straight into `options`, so the service must be built after
    // Parse. A burst below 1, such as 0.5, makes its lambda return false.
    line.Value("--listen", [&](const std::string& v) { return ParseListen(v, options); })
        .Text("--store", options.store)
        .Flag("--developer", [&] { options.developer = true; })
        .Flag("--compat", [&] { options.compat = true; })
        .Whole("--top", options.topCount, 1, 100000)
        .Value("--rate-burst", [&](const std::string& v) { return (options.rateBurst = Rate(v)) >= 1; })
        .Value("--rate-per-second",
               [&](const std::string& v) { return options.ratePerSecond = Rate(v), true; })
        .Whole("--max-body", options.maxBodyBytes, 64, 1 << 20)
        .Text("--geo-country", options.geoCountry)
        .Whole("--workers", options.workers, 1, 1024);
    if (auto status = line.Parse(argc, argv)) return *status;

    ranking::RankingService service(options);
    if (auto started = service.Start(); !started) {
        std::cerr << line.program() << ": " << started.error() << "\n";
        return 1;
    }
    // std::endl flushes, so a process reading this output through a pipe gets the address at once.
    std::cout << "listening on " << service.url() << std::endl;
    servers::WaitForStopSignal();
    service.Stop();
    return 0;
}
