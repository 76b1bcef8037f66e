#pragma once

// Checks that stay in every build, whatever NDEBUG says.
//
// JB_ASSERT guards an invariant of the engine: code past it cannot go on sensibly. When the
// condition fails it logs the condition, where it failed and how to fix the caller, then aborts.
//
// JB_REQUIRE guards against misuse a caller can commit and the engine can survive: when the
// condition fails it logs the same error and returns from the calling function, with the value
// given after the message when the function has one. The call does nothing.
#define JB_ASSERT(cond, fix)                                                  \
    do {                                                                      \
        if (!(cond)) [[unlikely]]                                             \
            ::platform::detail::AssertFailed(#cond, fix, __FILE__, __LINE__); \
    } while (0)

#define JB_REQUIRE(cond, fix, ...)                                             \
    do {                                                                       \
        if (!(cond)) [[unlikely]] {                                            \
            ::platform::detail::RequireFailed(#cond, fix, __FILE__, __LINE__); \
            return __VA_ARGS__;                                                \
        }                                                                      \
    } while (0)

namespace platform::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* fix, const char* file, int line);
void RequireFailed(const char* condition, const char* fix, const char* file, int line);
}  // namespace platform::detail
