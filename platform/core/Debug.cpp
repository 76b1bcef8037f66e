/*
 * Sends each message to stderr, an optional size-capped file and the registered listeners. One
 * mutex guards the shared state, and Write holds it for the sinks but releases it before calling
 * listeners. Errors, asserts and exceptions also carry a stack trace, which goes to the file and
 * the listeners but not to stderr.
 */
#include "platform/core/Debug.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Debug::Listener>> listeners;
    int nextId = 0;
    bool toStderr = true;
    FILE* file = nullptr;
    std::string filePath;
    size_t fileBytes = 0, fileCap = 0;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

// Per thread, so a listener running on one thread does not silence messages logged on another.
thread_local bool inListener = false;

// The full file moves to "<path>.1" (replacing the part before it) and a new one starts.
void RotateLocked(LogState& s) {
    // The caller holds the mutex. If the new file cannot be opened, s.file becomes null and Write
    // skips the file from then on.
    std::fclose(s.file);
    std::rename(s.filePath.c_str(), (s.filePath + ".1").c_str());
    s.file = std::fopen(s.filePath.c_str(), "w");
    s.fileBytes = 0;
}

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
    // Taken before locking, so symbol lookup does not hold up other threads. The 2 skips the
    // frames of CaptureStackTrace and Write.
    std::string stack = NeedsStack(type) ? CaptureStackTrace(2) : std::string();
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr) std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
        if (s.file) {
            std::time_t now = std::time(nullptr);
            char when[32];
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
            int written = std::fprintf(s.file, "%s [%s] %s\n", when, LogTypeName(type), text.c_str());
            if (!stack.empty()) written += std::fprintf(s.file, "%s", stack.c_str());
            // Flushed per message, so the text has left the process's buffer even if an abort
            // follows.
            std::fflush(s.file);
            s.fileBytes += written > 0 ? static_cast<size_t>(written) : 0;
            // Checked after writing, so a file can pass the cap by part of its last message, but
            // no message is split.
            if (s.fileBytes >= s.fileCap) RotateLocked(s);
        }
        // Copied so the calls happen without the lock: a listener may log, add or remove listeners
        // without deadlocking on the non-recursive mutex. One removed meanwhile can still get this
        // message from the copy.
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    // The nested message has already reached the sinks; it is withheld from all listeners, not
    // just the one that logged it.
    if (inListener) return;  // a listener that logs does not hear itself
    inListener = true;
    for (auto& l : listeners) l(text, stack, type);
    inListener = false;
}

int Debug::AddMessageListener(Listener listener) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Ids are not reused after a removal, which keeps the range test in RemoveListenersFrom valid.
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
    // If lastListenerId was 4 before a run, passing 5 removes that run's listeners and keeps the
    // earlier ones.
    std::erase_if(s.listeners, [firstId](auto& p) { return p.first >= firstId; });
}

void Debug::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().toStderr = enabled;
}

// Closes the current file first, also when an empty path turns file logging off, which counts as
// success. On false there is no log file, but stderr and listeners still work.
bool Debug::SetLogFile(const std::string& path, size_t maxBytes) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.filePath = path;
    s.fileBytes = 0;
    s.fileCap = maxBytes;
    if (path.empty()) return true;
    std::rename(path.c_str(), (path + ".old").c_str());
    // Removes the rotated part of the run before, so a ".1" file belongs to this run.
    std::remove((path + ".1").c_str());
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

std::string Debug::CaptureStackTrace(int skip) {
    void* frames[48];
    int n = backtrace(frames, 48);
    // backtrace_symbols returns one allocated block, so a single free releases all the strings. If
    // it returns null, the loop does not run and the trace is empty.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
    std::string out;
    for (int i = skip; i < n && symbols; ++i) {
        std::string line = symbols.get()[i];
        // "binary(mangled+0x1f) [0x...]": show the demangled name when there is one.
        auto open = line.find('('), plus = line.find('+', open);
        // "app(_Z3foov+0x1f)" yields "_Z3foov" and then "foo()". "app(+0x1f)" has no name between
        // the marks and keeps its raw line, as does a name that fails to demangle.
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
