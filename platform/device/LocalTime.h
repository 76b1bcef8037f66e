#pragma once
#include <cstdint>
#include <optional>

namespace platform {

// A calendar date and time of day, with no time zone of its own. The zero value is 0001-01-01
// 00:00:00.000.
struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const DateTime&) const = default;
    auto operator<=>(const DateTime&) const = default;
};

// The device's local date and time. Tests and headless runs may fix "now"; the override stays
// until cleared with nullopt. Conversions use the process's time zone (TZ).
class LocalTime {
public:
    static DateTime Now();
    static void OverrideNow(std::optional<DateTime> now);

    // Milliseconds since 1970-01-01 00:00 UTC as local date and time; the zero value when the
    // instant is out of the calendar's range.
    static DateTime FromUnixMilliseconds(int64_t milliseconds);

    static bool IsLeapYear(int year);
    // 28 to 31; 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);
};

}  // namespace platform
