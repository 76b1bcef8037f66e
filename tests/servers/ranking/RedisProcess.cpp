/*
 * Starts a redis-server child and waits in the constructor until its port takes a connection, so a
 * caller that finds running() true can connect at once. The process id carries the state: positive
 * while a child is held, -1 after a failed start or a stop. The destructor and a start that times
 * out both end the child through Stop().
 */
#include "tests/servers/ranking/RedisProcess.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackPort.h"

namespace testing_support {
namespace {

// True once a TCP connect completes; the probe connection is closed again at once.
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
    pid_ = StartChild(std::move(argv), "/dev/null");
    // Up to 500 tries 10 ms apart, so a start gets about five seconds.
    for (int i = 0; i < 500; ++i) {
        if (Accepts(port_)) return;
        // A child that has exited is reaped here, so its id is dropped before Stop() could signal
        // or wait for it.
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

void RedisProcess::Stop() { StopChild(pid_); }

}  // namespace testing_support
