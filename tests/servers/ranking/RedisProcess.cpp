#include "tests/servers/ranking/RedisProcess.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "tests/support/LoopbackPort.h"

namespace testing_support {
namespace {

bool Accepts(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

}  // namespace

RedisProcess::RedisProcess(std::vector<std::string> extraArgs) {
    port_ = FreeLoopbackPort();
    std::vector<std::string> argv = {"redis-server",
                                     "--port",
                                     std::to_string(port_),
                                     "--bind",
                                     "127.0.0.1",
                                     "--save",
                                     "",
                                     "--appendonly",
                                     "no",
                                     "--dir",
                                     "/tmp",
                                     "--loglevel",
                                     "warning"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    std::fflush(nullptr);  // the child must not print the parent's buffered output again
    pid_ = fork();
    if (pid_ == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(126);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execvp(raw[0], raw.data());
        _exit(127);
    }
    for (int i = 0; i < 500; ++i) {
        if (Accepts(port_)) return;
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        usleep(10000);
    }
    Stop();
}

std::string RedisProcess::failure() const {
    return running() ? std::string() : "redis-server did not start (scripts/setup installs it)";
}

RedisProcess::~RedisProcess() { Stop(); }

void RedisProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace testing_support
