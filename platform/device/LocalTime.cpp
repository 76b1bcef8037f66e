/*
 * Turns the system clock, or a count of Unix milliseconds, into local calendar fields. Now()
 * returns the fixed time if one is set and otherwise converts the clock reading through
 * FromUnixMilliseconds. The mutex guards only the fixed time, which is cleared when the engine
 * ends.
 */
#include "platform/device/LocalTime.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "platform/core/RunState.h"

namespace platform {
namespace {

std::mutex overrideLock;
std::optional<DateTime> fixedNow;
[[maybe_unused]] const bool reset = ResetWhenEngineEnds([] { LocalTime::OverrideNow(std::nullopt); });

}  // namespace

DateTime LocalTime::Now() {
    {
        std::lock_guard<std::mutex> lock(overrideLock);
        if (fixedNow) return *fixedNow;
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return FromUnixMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void LocalTime::OverrideNow(std::optional<DateTime> now) {
    std::lock_guard<std::mutex> lock(overrideLock);
    fixedNow = now;
}

DateTime LocalTime::FromUnixMilliseconds(int64_t milliseconds) {
    // Floor division, so instants before 1970 keep a millisecond part in 0..999.
    int64_t seconds = milliseconds / 1000;
    int64_t ms = milliseconds % 1000;
    // For -1 the division gives second 0 and ms -1; this makes them second -1 and ms 999, the same
    // instant.
    if (ms < 0) ms += 1000, --seconds;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // The cast back catches a time_t too narrow for the count; localtime_r gives null when the
    // year does not fit its field.
    if (static_cast<int64_t>(t) != seconds || !localtime_r(&t, &tm)) return {};
    int year = tm.tm_year + 1900;
    if (year < 1 || year > 9999) return {};
    return {year, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms)};
}

bool LocalTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int LocalTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace platform
