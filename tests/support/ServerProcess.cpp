/*
 * Starts a server binary with fork and execv, sends its standard output to a temporary file and
 * polls that file for the first line, from which the address is cut. A failed start is reported as
 * a test failure and leaves address_ empty. Stop ends and reaps the child, and the destructor
 * calls it too.
 */
#include "tests/support/ServerProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace testing_support {
namespace {

std::string ServersFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // build/tests/<layer>_tests -> build/servers/
    return (exe.parent_path().parent_path() / "servers").string();
}

// The first line the child printed, waiting up to a few seconds for it. A child that exits
// instead is reaped and pid becomes -1.
std::string FirstLine(const std::string& file, pid_t& pid) {
    // 500 rounds with 10 ms of sleep make about five seconds.
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(file);
        std::string line;
        // Reaching end of file means the newline is not there yet and the line may be half
        // written, so the file is opened and read again next round.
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

ServerProcess::ServerProcess(const std::string& program, std::vector<std::string> args,
                             const std::map<std::string, std::string>& env) {
    static std::atomic<int> serial{0};
    std::string binary = program.starts_with("/") ? program : ServersFolder() + "/" + program;
    if (!fs::exists(binary)) {
        ADD_FAILURE() << "build the server first: " << binary << " is missing";
        return;
    }
    std::string printed = (fs::temp_directory_path() / ("server_" + std::to_string(getpid()) + "_" +
                                                        std::to_string(serial++) + ".stdout"))
                              .string();
    args.insert(args.begin(), binary);
    pid_ = fork();
    if (pid_ == 0) {
        if (!freopen(printed.c_str(), "w", stdout)) _exit(126);
        for (auto& [name, value] : env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> raw;
        for (auto& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        // _exit skips the exit handlers and stream buffers copied from the test process.
        _exit(127);
    }
    std::string line = FirstLine(printed, pid_);
    // Removing the name does not disturb the child, which keeps its open file.
    fs::remove(printed);
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0) {
        ADD_FAILURE() << binary << " did not start: '" << line << "'";
        Stop();
        return;
    }
    address_ = line.substr(prefix.size());
    // Cuts at the first space; without one, find gives npos and the whole rest stays.
    address_ = address_.substr(0, address_.find(' '));
}

ServerProcess::~ServerProcess() { Stop(); }

void ServerProcess::Stop() {
    // kill with 0 or -1 would signal a group of processes, not one child.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace testing_support
