/*
 * Collects debug log lines in memory so that a test can check afterwards what was logged. The
 * constructor registers a listener and keeps its id, which the destructor uses to remove it again.
 * Queries work on a copy taken under the mutex, so lines may keep arriving from other threads
 * while a test searches.
 */
#pragma once
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Debug.h"

namespace testing_support {

// Records what the engine's debug log receives, from any thread, while it lives.
class LogCapture {
public:
    struct Line {
        std::string message;
        std::string stackTrace;
        platform::LogType type;
    };

    LogCapture() {
        id_ = platform::Debug::AddMessageListener(
            [this](const std::string& m, const std::string& s, platform::LogType t) {
                std::lock_guard lock(mutex_);
                lines_.push_back({m, s, t});
            });
    }
    ~LogCapture() { platform::Debug::RemoveMessageListener(id_); }
    // The listener captures this object's address. A copy would receive no lines of its own, and
    // its destructor would remove the original's listener.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (auto& l : lines()) out.push_back(l.message);
        return out;
    }
    bool Has(const std::string& message) const {
        auto all = messages();
        return std::find(all.begin(), all.end(), message) != all.end();
    }
    // Whether any line contains the text.
    bool Mentions(const std::string& text) const {
        // Walks a snapshot: the lock is already released while the texts are searched.
        for (auto& l : lines())
            if (l.message.find(text) != std::string::npos || l.stackTrace.find(text) != std::string::npos)
                return true;
        return false;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int id_ = 0;
};

}  // namespace testing_support
