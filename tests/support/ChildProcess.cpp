/*
 * Runs a program by fork and exec, and ends it by signal and wait.
 */
#include "tests/support/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testing_support {

pid_t StartChild(std::vector<std::string> argv, const std::string& stdoutPath) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // A failed redirect or exec shows only as exit status 126 or 127; the caller still gets a
        // positive id.
        if (!freopen(stdoutPath.c_str(), "w", stdout)) _exit(126);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execvp(raw[0], raw.data());
        // _exit rather than exit, so the forked copy does not run the parent's exit handlers.
        _exit(127);
    }
    return pid;
}

void StopChild(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace testing_support
