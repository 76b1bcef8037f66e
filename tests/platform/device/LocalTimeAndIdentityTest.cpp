/*
 * Checks conversion of instants to local time, month lengths and the making of installation
 * identifiers. The conversion depends on the process time zone, so the first test sets TZ to a
 * fixed zone and puts it back before going on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/device/InstallationId.h"
#include "platform/device/LocalTime.h"

using namespace platform;

namespace {

TEST(LocalTime, ConvertsInstantsInTheProcessTimeZoneAndCanBeFixed) {
    const char* old = std::getenv("TZ");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("TZ", "Asia/Tokyo", 1);
    // Makes the C library take up the changed TZ; the same is needed after it is restored.
    tzset();
    EXPECT_EQ(LocalTime::FromUnixMilliseconds(0), (DateTime{1970, 1, 1, 9, 0, 0, 0}));
    EXPECT_EQ(LocalTime::FromUnixMilliseconds(1709164800123), (DateTime{2024, 2, 29, 9, 0, 0, 123}));
    // Instants before 1970 round down: -1 ms is second -1 plus 999 ms, not second 0 minus one.
    EXPECT_EQ(LocalTime::FromUnixMilliseconds(-1), (DateTime{1970, 1, 1, 8, 59, 59, 999}));
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    LocalTime::OverrideNow(DateTime{2024, 2, 29, 12, 0, 0, 0});
    EXPECT_EQ(LocalTime::Now().day, 29);
    LocalTime::OverrideNow(std::nullopt);
    EXPECT_GE(LocalTime::Now().year, 2024);
}

TEST(LocalTime, KnowsLeapYearsAndMonthLengths) {
    EXPECT_EQ(LocalTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(LocalTime::DaysInMonth(2023, 2), 28);
    // A century year is a leap year only if 400 divides it, so 1900 has 28 days and 2000 has 29.
    EXPECT_EQ(LocalTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(LocalTime::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(LocalTime::DaysInMonth(2024, 4), 30);
    EXPECT_EQ(LocalTime::DaysInMonth(2024, 13), 0);
}

TEST(InstallationId, AddsHexDigitsModSixteenAndKeepsTheLongerTail) {
    // Digits are paired from the left and no carry passes on: F + F is 30, which leaves E. "12"
    // and "1234" give 2 and 4, and the unpaired "34" follows unchanged.
    struct Case {
        const char* a;
        const char* b;
        const char* sum;
    } cases[] = {
        {"F", "F", "E"}, {"9", "7", "0"}, {"0A", "15", "1F"}, {"12", "1234", "2434"}, {"ABCD", "1", "BBCD"}};
    for (const Case& c : cases)
        EXPECT_EQ(InstallationId::MixHexDigits(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(InstallationId, MadeIdentifiersAreFreshUpperCaseHex) {
    std::string one = InstallationId::Create("abcdef01-2345-6789-abcd-ef0123456789");
    // The same seed is used twice, so the difference checked below must come from something other
    // than the argument.
    std::string two = InstallationId::Create("abcdef01-2345-6789-abcd-ef0123456789");
    ASSERT_EQ(one.size(), 32u);
    EXPECT_EQ(one.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_NE(one, two);
}

}  // namespace
