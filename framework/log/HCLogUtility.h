/*
 * Forwards static log calls to the log system singleton. The instance is looked up again on every
 * call, so callers hold no pointer that could go stale. Arguments travel by reference and become
 * format arguments only after the severity check, which keeps a suppressed line cheap; the
 * caller's argument expressions are still evaluated.
 */
#pragma once
#include <string_view>

#include "framework/log/HCLogSystem.h"
#include "platform/core/Engine.h"

namespace HALCY::Common {

// Static facade of the log gate: each call reaches HCLogSystem::Instance(), creating it when
// needed, and does nothing when there is none (no engine, or after quit). Frame thread only;
// other threads log through platform::Debug.
class HCLogUtility {
public:
    template <class... A>
    static void Log(std::string_view format, const A&... args) {
        if (HCLogSystem* s = System()) s->Log(format, args...);
    }
    template <class... A>
    static void LogWarning(std::string_view format, const A&... args) {
        if (HCLogSystem* s = System()) s->LogWarning(format, args...);
    }
    template <class... A>
    static void LogAssertion(std::string_view format, const A&... args) {
        if (HCLogSystem* s = System()) s->LogAssertion(format, args...);
    }
    template <class... A>
    static void LogError(std::string_view format, const A&... args) {
        if (HCLogSystem* s = System()) s->LogError(format, args...);
    }
    // A tag without a definition is left out of the output; the line is then written like a plain
    // one.
    template <class... A>
    static void TagLog(std::string_view tag, std::string_view format, const A&... args) {
        if (HCLogSystem* s = System()) s->TagLog(tag, format, args...);
    }
    template <class... A>
    static void TagLogWarning(std::string_view tag, std::string_view format, const A&... args) {
        if (HCLogSystem* s = System()) s->TagLogWarning(tag, format, args...);
    }
    // Unlike LogAssertion, this also writes in NDEBUG builds, because the line goes out with
    // warning severity.
    template <class... A>
    static void TagLogAssertion(std::string_view tag, std::string_view format, const A&... args) {
        if (HCLogSystem* s = System()) s->TagLogAssertion(tag, format, args...);
    }
    template <class... A>
    static void TagLogError(std::string_view tag, std::string_view format, const A&... args) {
        if (HCLogSystem* s = System()) s->TagLogError(tag, format, args...);
    }

private:
    // The engine is tested first so that Instance() is not asked to create a component when there
    // is no engine to hold it.
    static HCLogSystem* System() { return platform::Engine::Exists() ? HCLogSystem::Instance() : nullptr; }
};

}  // namespace HALCY::Common
