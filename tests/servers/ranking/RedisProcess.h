#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// A real redis-server as a child process on a free loopback port, keeping nothing on disk.
// `extraArgs` follow the defaults (say "--io-threads", "4"). Tests and the ranking benchmark
// share it, so it reports a failed start through running() and failure(), not gtest.
class RedisProcess {
public:
    explicit RedisProcess(std::vector<std::string> extraArgs = {});
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    bool running() const { return pid_ > 0; }
    // Why it is not running; empty while it runs.
    std::string failure() const;
    pid_t pid() const { return pid_; }
    int port() const { return port_; }
    std::string storeSpec() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    void Stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
