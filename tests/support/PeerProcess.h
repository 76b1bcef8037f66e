#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// A server run as a child process for one test: started with its arguments, it must print
// "listening on <port>" as its first line within a few seconds. Killed when destroyed.
class PeerProcess {
public:
    explicit PeerProcess(std::vector<std::string> argv);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    int port() const { return port_; }  // 0 when it did not start
    const std::string& failure() const { return failure_; }

    // A program on the PATH; empty when there is none.
    static std::string FindOnPath(const std::string& name);
    // Next to the test executable's build tree: build/<relative>.
    static std::string BuildFile(const std::string& relative);

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string failure_;
};

}  // namespace testing_support
