#include "platform/core/Debug.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Debug::Listener>> listeners;
    int nextId = 0;
    bool toStderr = true;
    FILE* file = nullptr;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

thread_local bool inListener = false;

bool NeedsStack(LogType t) { return t == LogType::Error || t == LogType::Assert || t == LogType::Exception; }

}  // namespace

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Debug::Write(LogType type, std::string_view message) {
    LogState& s = state();
    std::string text(message);
    std::string stack = NeedsStack(type) ? CaptureStackTrace(2) : std::string();
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr) std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
        if (s.file) {
            std::time_t now = std::time(nullptr);
            char when[32];
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
            std::fprintf(s.file, "%s [%s] %s\n", when, LogTypeName(type), text.c_str());
            if (!stack.empty()) std::fprintf(s.file, "%s", stack.c_str());
            std::fflush(s.file);
        }
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    if (inListener) return;  // a listener that logs does not hear itself
    inListener = true;
    for (auto& l : listeners) l(text, stack, type);
    inListener = false;
}

int Debug::AddMessageListener(Listener listener) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners.emplace_back(++s.nextId, std::move(listener));
    return s.nextId;
}

void Debug::RemoveMessageListener(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

int Debug::lastListenerId() {
    std::lock_guard lock(state().mutex);
    return state().nextId;
}

void Debug::RemoveListenersFrom(int firstId) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [firstId](auto& p) { return p.first >= firstId; });
}

void Debug::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().toStderr = enabled;
}

bool Debug::SetLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || s.file;
}

std::string Debug::CaptureStackTrace(int skip) {
    void* frames[48];
    int n = backtrace(frames, 48);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
    std::string out;
    for (int i = skip; i < n && symbols; ++i) {
        std::string line = symbols.get()[i];
        // "binary(mangled+0x1f) [0x...]": show the demangled name when there is one.
        auto open = line.find('('), plus = line.find('+', open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> name(
                abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
            if (status == 0 && name) line = name.get();
        }
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace platform
