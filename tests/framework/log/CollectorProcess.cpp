#include "tests/framework/log/CollectorProcess.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace testing_support {
namespace {

std::string CollectorBinary() {
    if (const char* env = std::getenv("JELLYBOX_LOG_COLLECTOR")) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // build/tests/<layer>_tests -> build/servers/log_collector/log_collector
    return (exe.parent_path().parent_path() / "servers" / "log_collector" / "log_collector").string();
}

// The first line the child printed, waiting up to a few seconds for it. A child that exits
// instead is reaped and pid becomes -1.
std::string FirstLine(const std::string& file, pid_t& pid) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(file);
        std::string line;
        if (std::getline(in, line) && !in.eof()) return line;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return "(exited)";
        }
        usleep(10000);
    }
    return "(no answer)";
}

}  // namespace

CollectorProcess::CollectorProcess(std::vector<std::string> args, const std::string& token) {
    static std::atomic<int> serial{0};
    outFile_ = (fs::temp_directory_path() /
                ("collector_" + std::to_string(getpid()) + "_" + std::to_string(serial++) + ".jsonl"))
                   .string();
    std::string binary = CollectorBinary();
    if (!fs::exists(binary)) {
        ADD_FAILURE() << "build the log collector first: " << binary << " is missing";
        return;
    }
    std::vector<std::string> argv = {binary, "--port", "0", "--out", outFile_};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string printed = outFile_ + ".stdout";
    pid_ = fork();
    if (pid_ == 0) {
        if (!freopen(printed.c_str(), "w", stdout)) _exit(126);
        if (token.empty())
            unsetenv("JELLYBOX_FERRIN_TOKEN");
        else
            setenv("JELLYBOX_FERRIN_TOKEN", token.c_str(), 1);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    std::string line = FirstLine(printed, pid_);
    fs::remove(printed);
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0) {
        ADD_FAILURE() << "the collector did not start: '" << line << "'";
        Stop();
        return;
    }
    url_ = line.substr(prefix.size());
    url_ = url_.substr(0, url_.find(' '));
}

CollectorProcess::~CollectorProcess() {
    Stop();
    std::error_code ec;
    fs::remove(outFile_, ec);
}

void CollectorProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::vector<nlohmann::json> CollectorProcess::requests() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(outFile_);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

std::string CollectorProcess::DeadStoreUrl() {
    // Bind a free port and close it again: nothing listens there for the test's short while.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    close(s);
    return "http://127.0.0.1:" + std::to_string(port) + "/v2/store";
}

}  // namespace testing_support
