#pragma once
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A reference server from servers/ run as a child process. It is started with `args` and must
// print "listening on <address>" as its first line; the test fails when it does not.
class ServerProcess {
public:
    // `program` is the path below the build's servers/ folder ("content/jellybox-content-server"); `env`
    // sets (or, with an empty value, unsets) variables for the child only.
    ServerProcess(const std::string& program, std::vector<std::string> args,
                  const std::map<std::string, std::string>& env = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& address() const { return address_; }  // what it printed after "listening on "
    void Stop();

private:
    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace testing_support
