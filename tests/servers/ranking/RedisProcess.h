#pragma once
#include <sys/types.h>

#include <string>

namespace testing_support {

// A real redis-server as a child process on a free loopback port, keeping nothing on disk.
// Fails the test when it cannot start.
class RedisProcess {
public:
    RedisProcess();
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    bool running() const { return pid_ > 0; }
    int port() const { return port_; }
    std::string storeSpec() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    void Stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
