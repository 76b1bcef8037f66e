// Load on the ranking service: many concurrent clients on a board of many players, a mix of
// score posts and list requests. Prints requests per second and p50 / p99 latency for SQLite (one
// process on one core) and Redis (one process, then several on one Redis, each on its own core,
// taking turns R times: the rows are the median rounds; then the same with a Redis each, sharing
// nothing), beside redis-benchmark for the same
// commands as the limit. Each row also gives the services' CPU time per request and how busy a
// service kept its core.
//
//   ranking_bench [--players N] [--clients C] [--seconds S] [--processes P] [--only sqlite|redis]
//                 [--redis-io-threads T] [--rounds R] [--workers W]
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "servers/ranking/RankingStore.h"
#include "tests/servers/ranking/RedisProcess.h"
#include "tests/support/ChildProcess.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kGame = "5be07d19f62a4c3e9a81d0b7c54e2f63";

struct Child {
    pid_t pid = -1;
    std::string address;
};

// Starts argv with stdout to a file and waits for its "listening on" line.
Child Spawn(std::vector<std::string> argv, const fs::path& out) {
    Child c;
    c.pid = testing_support::StartChild(std::move(argv), out.string());
    for (int i = 0; i < 500; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::string line;
        if (std::getline(in, line) && line.rfind("listening on ", 0) == 0) {
            c.address = line.substr(13);
            return c;
        }
    }
    return c;
}

void Kill(Child& c) { testing_support::StopChild(c.pid); }

std::string Nick(int64_t i) { return "P" + std::to_string(i); }

// The board of `players`, written through the store as the service keeps it.
bool Fill(const std::string& store, int64_t players) {
    auto opened = ranking::OpenRankingStore(store);
    if (!opened) return false;
    auto& s = opened.value();
    std::mt19937_64 random(1);
    std::uniform_int_distribution<int> score(0, 999999);
    std::vector<ranking::BoardRow> batch;
    for (int64_t i = 0; i < players; ++i) {
        batch.push_back({Nick(i), "JP", static_cast<double>(score(random)), 0});
        if (batch.size() == 5000 || i + 1 == players) {
            if (s->SubmitScores(kGame, 1, batch) != ranking::StoreStatus::Ok) return false;
            batch.clear();
        }
    }
    return true;
}

struct Load {
    double perSecond = 0, p50 = 0, p99 = 0;
    int64_t requests = 0, errors = 0;
    double storeBusy = -1;     // the share of one core the Redis server used during the run
    double serviceCpuUs = -1;  // CPU time the service processes spent per request, microseconds
    double serviceBusy = -1;   // the share of its core a service process used, on average
};

// User and system CPU seconds a process has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = text.rfind(')');  // the command name may hold spaces
    if (at == std::string::npos) return 0;
    std::istringstream fields(text.substr(at + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::atof(field.c_str());
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// `clients` threads, each alternating a score post and a list request of a random player through
// `request(thread, post, nick, score)`, which answers whether it succeeded.
template <typename Request>
Load ClosedLoop(int clients, double seconds, int64_t players, Request request) {
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<int64_t> errors{0};
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t)
        threads.emplace_back([&, t] {
            std::mt19937_64 random(t + 7);
            std::uniform_int_distribution<int64_t> who(0, players - 1);
            std::uniform_int_distribution<int> score(0, 999999);
            for (int64_t n = 0; Clock::now() < end; ++n) {
                std::string nick = Nick(who(random));
                int value = score(random);
                auto start = Clock::now();
                bool ok = request(t, n % 2 == 0, nick, value);
                latencies[t].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (!ok) ++errors;
            }
        });
    for (auto& th : threads) th.join();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    Load load;
    if (all.empty()) return load;
    load.requests = static_cast<int64_t>(all.size());
    load.perSecond = static_cast<double>(all.size()) / seconds;
    load.p50 = all[all.size() / 2];
    load.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    load.errors = errors;
    return load;
}

// Through the services at `addresses`, a kept-alive connection per client.
Load Drive(const std::vector<std::string>& addresses, int clients, double seconds, int64_t players) {
    std::vector<std::unique_ptr<httplib::Client>> http;
    for (int t = 0; t < clients; ++t) {
        http.push_back(std::make_unique<httplib::Client>(addresses[t % addresses.size()]));
        http.back()->set_keep_alive(true);
        http.back()->set_tcp_nodelay(true);
    }
    return ClosedLoop(clients, seconds, players, [&](int t, bool post, const std::string& nick, int score) {
        httplib::Result r =
            post ? http[t]->Put(("/ranking/simple/myscore/" + kGame).c_str(),
                                "{\"nickName\":\"" + nick +
                                    "\",\"nationCode\":\"JP\",\"gameLevel\":1,\"gameScore\":" +
                                    std::to_string(score) + "}",
                                "application/json")
                 : http[t]->Post(("/ranking/simple/top/list/" + kGame).c_str(),
                                 "{\"nickName\":\"" + nick + "\",\"nationCode\":\"JP\",\"gameLevel\":1}",
                                 "application/json");
        if (r && r->status == 200) return true;
        // The first failure of a run says what it was; the table only counts them.
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            std::fprintf(stderr, "ranking_bench: first failed request: %s\n",
                         r ? ("status " + std::to_string(r->status) + " " + r->body).c_str()
                           : httplib::to_string(r.error()).c_str());
        return false;
    });
}

// The store's own calls for the same mix, without HTTP or a service: what the store can serve at most.
Load DriveStore(ranking::RankingStore& store, int clients, double seconds, int64_t players) {
    return ClosedLoop(clients, seconds, players, [&](int, bool post, const std::string& nick, int score) {
        if (post) return store.SubmitScore(kGame, 1, nick, "JP", score) == ranking::StoreStatus::Ok;
        int64_t rank = 0;
        uint64_t version = 0;
        return store.RankOf(kGame, 1, nick, &rank, &version) == ranking::StoreStatus::Ok;
    });
}

std::string Self(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::path(argv0) : self).string();
}

// The service processes, each pinned to its own core from `firstCore` on; process p keeps its board
// in stores[p % stores.size()]; workers 0 leaves the service's own default.
std::vector<Child> StartServices(const std::string& binary, const std::vector<std::string>& stores,
                                 int processes, int firstCore, int workers, const fs::path& dir) {
    std::vector<Child> out;
    for (int p = 0; p < processes; ++p) {
        std::vector<std::string> argv = {"taskset",
                                         "-c",
                                         std::to_string(firstCore + p),
                                         binary,
                                         "--listen",
                                         "127.0.0.1:0",
                                         "--store",
                                         stores[static_cast<size_t>(p) % stores.size()],
                                         "--compat",
                                         "--rate-per-second",
                                         "0"};
        if (workers > 0) argv.insert(argv.end(), {"--workers", std::to_string(workers)});
        out.push_back(Spawn(std::move(argv), dir / ("service" + std::to_string(p) + ".out")));
    }
    return out;
}

// The run with the median requests per second.
Load Median(std::vector<Load> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Load& a, const Load& b) { return a.perSecond < b.perSecond; });
    return runs[runs.size() / 2];
}

void Row(const char* what, const Load& l, double base) {
    std::string busy =
        l.storeBusy < 0 ? "-" : std::to_string(static_cast<int>(l.storeBusy * 100 + 0.5)) + " %";
    std::string cpu = l.serviceCpuUs < 0 ? "-" : std::to_string(static_cast<int>(l.serviceCpuUs + 0.5));
    std::string serviceBusy =
        l.serviceBusy < 0 ? "-" : std::to_string(static_cast<int>(l.serviceBusy * 100 + 0.5)) + " %";
    std::printf("| %-38s | %9.0f | %7.2f | %7.2f | %6lld | %5.2f | %10s | %11s | %12s |\n", what, l.perSecond,
                l.p50, l.p99, static_cast<long long>(l.errors), base > 0 ? l.perSecond / base : 1.0,
                busy.c_str(), cpu.c_str(), serviceBusy.c_str());
}

// A run, with the share of a core the Redis server spent meanwhile (redis < 0: none) and the
// services' CPU time per request: unlike requests per second, that hardly moves when other work
// shares the machine.
template <typename Run>
Load Measuring(pid_t redis, const std::vector<Child>& services, Run run) {
    auto servicesCpu = [&] {
        double sum = 0;
        for (const Child& c : services) sum += CpuSeconds(c.pid);
        return sum;
    };
    double redisBefore = redis < 0 ? 0 : CpuSeconds(redis);
    double servicesBefore = servicesCpu();
    auto start = Clock::now();
    Load load = run();
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (redis >= 0) load.storeBusy = (CpuSeconds(redis) - redisBefore) / wall;
    if (!services.empty() && load.requests > 0) {
        double used = servicesCpu() - servicesBefore;
        load.serviceCpuUs = used * 1e6 / static_cast<double>(load.requests);
        load.serviceBusy = used / (wall * static_cast<double>(services.size()));
    }
    return load;
}

// One process and `processes` take turns, `rounds` times, from core 1 on; the two rows are the
// median rounds, so that a passing disturbance of the machine moves their ratio less.
struct Turns {
    std::string service;
    fs::path dir;
    int clients = 16, processes = 4, rounds = 3, workers = 0;
    double seconds = 5;
    int64_t players = 0;

    std::pair<Load, Load> Run(const std::vector<std::string>& stores, pid_t redis) const {
        auto run = [&](int count) {
            auto s = StartServices(service, stores, count, 1, workers, dir);
            std::vector<std::string> addresses;
            for (auto& c : s)
                if (!c.address.empty()) addresses.push_back(c.address);
            Load load = addresses.size() < s.size() ? Load{} : Measuring(redis, s, [&] {
                return Drive(addresses, clients * count, seconds, players);
            });
            for (auto& c : s) Kill(c);
            return load;
        };
        std::vector<Load> ones, manys;
        for (int r = 0; r < rounds; ++r) {
            ones.push_back(run(1));
            manys.push_back(run(processes));
        }
        return {Median(ones), Median(manys)};
    }
};

double RedisBenchmark(int port, int clients, const std::vector<std::string>& command) {
    std::string line =
        "redis-benchmark -q -p " + std::to_string(port) + " -c " + std::to_string(clients) + " -n 200000";
    for (auto& a : command) line += " '" + a + "'";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return 0;
    char buf[512];
    double best = 0;
    std::string output;
    while (fgets(buf, sizeof buf, pipe)) output += buf;
    // Progress lines ("rps=...") come between carriage returns; the result is the one that says
    // "requests per second".
    size_t end = output.find(" requests per second");
    if (end != std::string::npos) {
        size_t at = output.rfind(": ", end);
        if (at != std::string::npos) best = std::atof(output.c_str() + at + 2);
    }
    pclose(pipe);
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    int64_t players = 1000000;
    int clients = 16, processes = 4, redisIoThreads = 1, rounds = 3, workers = 0;
    std::string only;  // "sqlite" or "redis": that backend alone
    double seconds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--players") players = std::stoll(argv[i + 1]);
        if (a == "--clients") clients = std::stoi(argv[i + 1]);
        if (a == "--seconds") seconds = std::stod(argv[i + 1]);
        if (a == "--processes") processes = std::stoi(argv[i + 1]);
        if (a == "--rounds") rounds = std::max(1, std::stoi(argv[i + 1]));
        if (a == "--only") only = argv[i + 1];
        if (a == "--redis-io-threads") redisIoThreads = std::stoi(argv[i + 1]);
        if (a == "--workers") workers = std::stoi(argv[i + 1]);
    }
    // The clients (and Redis, started from here) keep off the services' cores 0..processes, so that a
    // service's core is its own.
    int cores = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    if (cores > processes + 2) {
        cpu_set_t others;
        CPU_ZERO(&others);
        for (int c = processes + 1; c < cores; ++c) CPU_SET(c, &others);
        sched_setaffinity(0, sizeof others, &others);
    }
    fs::path dir = fs::temp_directory_path() / ("ranking_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string service = (fs::path(Self(argv[0])).parent_path().parent_path().parent_path() / "servers" /
                           "ranking" / "jellybox-ranking-service")
                              .string();

    std::printf(
        "board of %lld players, %d clients a process, %s workers a process, %.0f s a run; half score posts, "
        "half lists (top 100 + rank)\n\n",
        static_cast<long long>(players), clients, workers > 0 ? std::to_string(workers).c_str() : "default",
        seconds);
    std::printf("| %-38s | %9s | %7s | %7s | %6s | %5s | %10s | %11s | %12s |\n", "service", "req/s",
                "p50 ms", "p99 ms", "errors", "ratio", "Redis busy", "CPU us/req", "service busy");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(40, '-').c_str(), std::string(11, '-').c_str(),
                std::string(9, '-').c_str(), std::string(9, '-').c_str(), std::string(8, '-').c_str(),
                std::string(7, '-').c_str(), std::string(12, '-').c_str(), std::string(13, '-').c_str(),
                std::string(14, '-').c_str());

    const Turns turns{service, dir, clients, processes, rounds, workers, seconds, players};
    const std::string many = std::to_string(processes) + " processes";
    std::string sqlite = "sqlite:" + (dir / "board.db").string();
    if (only != "redis") {
        if (!Fill(sqlite, players)) std::fprintf(stderr, "ranking_bench: cannot fill %s\n", sqlite.c_str());
        auto s = StartServices(service, {sqlite}, 1, 0, workers, dir);
        Row("SQLite, 1 process on 1 core",
            s[0].address.empty()
                ? Load{}
                : Measuring(-1, s, [&] { return Drive({s[0].address}, clients, seconds, players); }),
            0);
        for (auto& c : s) Kill(c);
        // The same processes with nothing shared, each on a copy of the board: how far this machine
        // lets separate processes scale, the ceiling for processes that share a Redis.
        std::vector<std::string> copies;
        std::error_code ec;
        for (int p = 0; p < processes; ++p) {
            fs::path copy = dir / ("board" + std::to_string(p) + ".db");
            // With its log: the board's last writes may not have reached the file yet.
            for (const char* part : {"", "-wal"})
                if (fs::exists(dir / ("board.db" + std::string(part))))
                    fs::copy_file(dir / ("board.db" + std::string(part)), copy.string() + part,
                                  fs::copy_options::overwrite_existing, ec);
            copies.push_back("sqlite:" + copy.string());
        }
        auto [alone, apart] = turns.Run(copies, -1);
        Row("SQLite, 1 process, a board of its own", alone, alone.perSecond);
        Row(("SQLite, " + many + ", a board each").c_str(), apart, alone.perSecond);
    }
    if (only == "sqlite") {
        std::error_code ec;
        fs::remove_all(dir, ec);
        return 0;
    }

    // Threads beyond the first only read and write the sockets; commands still run on one.
    testing_support::RedisProcess redis(
        {"--io-threads", std::to_string(redisIoThreads), "--io-threads-do-reads", "yes"});
    if (!redis.running()) {
        std::fprintf(stderr, "ranking_bench: %s\n", redis.failure().c_str());
        std::error_code ec;
        fs::remove_all(dir, ec);
        return 1;
    }
    int port = redis.port();
    std::string store = redis.storeSpec();
    if (!Fill(store, players)) std::fprintf(stderr, "ranking_bench: cannot fill %s\n", store.c_str());
    auto [one, shared] = turns.Run({store}, redis.pid());
    Row("Redis, 1 process on 1 core", one, one.perSecond);
    Row(("Redis, " + many + ", a core each").c_str(), shared, one.perSecond);
    // The same processes with a Redis each, sharing nothing: against the rows above, what sharing
    // one Redis costs; against four, how far this machine lets such processes scale.
    {
        std::vector<std::unique_ptr<testing_support::RedisProcess>> own;
        std::vector<std::string> stores;
        for (int p = 0; p < processes; ++p) {
            own.push_back(std::make_unique<testing_support::RedisProcess>());
            if (!own.back()->running()) {
                std::fprintf(stderr, "ranking_bench: %s\n", own.back()->failure().c_str());
                break;
            }
            if (!Fill(own.back()->storeSpec(), players)) {
                std::fprintf(stderr, "ranking_bench: cannot fill %s\n", own.back()->storeSpec().c_str());
                break;
            }
            stores.push_back(own.back()->storeSpec());
        }
        if (static_cast<int>(stores.size()) == processes) {
            auto [alone, apart] = turns.Run(stores, -1);
            Row("Redis, 1 process, a Redis of its own", alone, alone.perSecond);
            Row(("Redis, " + many + ", a Redis each").c_str(), apart, alone.perSecond);
        }
    }
    // The same mix straight from the store, as many threads as the services had clients.
    if (auto opened = ranking::OpenRankingStore(store)) {
        std::string what = "Redis store alone, " + std::to_string(clients * processes) + " threads";
        Row(what.c_str(),
            Measuring(redis.pid(), {},
                      [&] { return DriveStore(*opened.value(), clients * processes, seconds, players); }),
            one.perSecond);
    }
    std::printf("\nredis-benchmark on the same Redis (%d clients), requests per second:\n", clients);
    std::string board = "jb:board:{" + kGame + ":1}";
    std::printf("  ZADD GT (a score post)   %10.0f\n",
                RedisBenchmark(port, clients, {"ZADD", board, "GT", "CH", "500000", "P1"}));
    std::printf("  ZREVRANGE 0 99 (a list)  %10.0f\n",
                RedisBenchmark(port, clients, {"ZREVRANGE", board, "0", "99", "WITHSCORES"}));
    std::printf("  ZCOUNT (a rank)          %10.0f\n",
                RedisBenchmark(port, clients, {"ZCOUNT", board, "(500000", "+inf"}));
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
