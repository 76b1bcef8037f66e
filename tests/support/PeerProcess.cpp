/*
 * Starts a helper program and learns its port from the first line it prints. The constructor does
 * all of this: it spawns the child with standard output on a pipe, waits for the line and parses
 * it, leaving any failure in failure_ rather than throwing. The destructor ends the child and
 * reaps it.
 */
#include "tests/support/PeerProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace testing_support {

PeerProcess::PeerProcess(std::vector<std::string> argv) {
    int out[2];
    if (pipe(out) != 0) {
        failure_ = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    // posix_spawn does not search the PATH, so argv[0] has to be a path, such as FindOnPath()
    // gives.
    int rc = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a child that exits early shows as end of file on the
    // pipe.
    close(out[1]);
    if (rc != 0) {
        pid_ = -1;
        failure_ = "cannot start " + argv[0];
        close(out[0]);
        return;
    }
    // The first line, within five seconds.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        // Short waits let the loop check the deadline even when the child prints nothing.
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    std::istringstream in(line);
    std::string listening, on;
    in >> listening >> on >> port_;
    // "listening on 4000" gives port 4000. Other text fails, but pid_ stays set, so the destructor
    // still ends the child.
    if (listening != "listening" || on != "on" || port_ <= 0) {
        port_ = 0;
        failure_ = argv[0] + " did not start: '" + line + "'";
    }
}

PeerProcess::~PeerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

// The first match wins; empty PATH parts are skipped, and no match gives an empty string.
std::string PeerProcess::FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string candidate = dir + "/" + name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

std::string PeerProcess::BuildFile(const std::string& relative) {
    // If the link cannot be read, no exception is thrown and the result is just the relative path.
    std::error_code ec;
    // build/tests/<layer>_tests -> build/<relative>
    return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / relative)
        .string();
}

}  // namespace testing_support
