/*
 * Turns failed checks into log messages of one shape. AssertFailed then ends the process, while
 * RequireFailed returns so that the macro can leave the calling function.
 */
#include "platform/core/Assert.h"

#include <cstdlib>
#include <string>

#include "platform/core/Debug.h"

namespace platform::detail {
namespace {
// Gives, for example, "a.cpp:12: call refused (n > 0): pass a positive n".
std::string Describe(const char* kind, const char* condition, const char* fix, const char* file, int line) {
    return std::string(file) + ":" + std::to_string(line) + ": " + kind + " (" + condition + "): " + fix;
}
}  // namespace

void AssertFailed(const char* condition, const char* fix, const char* file, int line) {
    // Logged before the abort, as Debug writes and flushes its file within the call.
    Debug::LogAssert(Describe("assertion failed", condition, fix, file, line));
    std::abort();
}

void RequireFailed(const char* condition, const char* fix, const char* file, int line) {
    Debug::LogError(Describe("call refused", condition, fix, file, line));
}

}  // namespace platform::detail
