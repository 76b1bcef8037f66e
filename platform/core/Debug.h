#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogType { Error, Assert, Warning, Log, Exception };
const char* LogTypeName(LogType t);

// The engine's debug log. Thread-safe; writes to stderr and, once set, a file in the data folder.
// Listeners hear every message on the thread that logged it: they must only enqueue there.
class Debug {
public:
    using Listener =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    static void Log(std::string_view message) { Write(LogType::Log, message); }
    static void LogWarning(std::string_view message) { Write(LogType::Warning, message); }
    static void LogError(std::string_view message) { Write(LogType::Error, message); }
    static void LogAssert(std::string_view message) { Write(LogType::Assert, message); }
    static void LogException(std::string_view message) { Write(LogType::Exception, message); }
    static void Write(LogType type, std::string_view message);

    static int AddMessageListener(Listener listener);
    static void RemoveMessageListener(int id);
    // Ids count up from 1. The engine removes the listeners added during its run as it ends.
    static int lastListenerId();
    static void RemoveListenersFrom(int firstId);

    // Sinks. Stderr shows types up to the given one in the order Error..Exception (default all).
    static void SetStderrEnabled(bool enabled);
    // Starts this run's log file at `path` (empty: none). The file left there by the run before
    // is kept as "<path>.old"; once this run's file reaches `maxBytes` it moves to
    // "<path>.1" and a new one starts, so the log never takes more than about 3 x maxBytes.
    static constexpr size_t kLogFileCap = 2 << 20;
    [[nodiscard]] static bool SetLogFile(const std::string& path, size_t maxBytes = kLogFileCap);

    // Call stack of the calling thread, one frame a line, for errors and exceptions.
    static std::string CaptureStackTrace(int skip = 1);
};

}  // namespace platform
