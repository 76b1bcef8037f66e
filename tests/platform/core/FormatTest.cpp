/*
 * Checks composite formatting in the style of .NET: a table of formats, arguments and expected
 * texts goes through FormatComposite, while malformed formats must come back with ok false and an
 * error text.
 */
#include <gtest/gtest.h>

#include "platform/core/Format.h"

using namespace platform;

TEST(Format, CompositeFormats) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* expected;
    };
    // 2.25 is exact in binary, so the expected 2.3 shows a half being rounded up, where
    // round-half-to-even would give 2.2. Zeros in a pattern set a least number of digits: 5 under
    // 00 becomes 05, but 125 stays 125.
    const Case cases[] = {
        {"{0:N0}", {int64_t{1234}}, "1,234"},
        {"{0:n0}", {int64_t{999999999}}, "999,999,999"},
        {"{0:N0}", {int64_t{-1234567}}, "-1,234,567"},
        {"{0:N0}", {uint64_t{18446744073709551615ull}}, "18,446,744,073,709,551,615"},
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0}:{1:00}", {int64_t{2}, int64_t{5}}, "2:05"},
        {"{0:00}", {int64_t{125}}, "125"},
        {"{0:0.0}", {2.25}, "2.3"},
        {"{0:0.0}", {int64_t{3}}, "3.0"},
        {"{0:D3}", {int64_t{7}}, "007"},
        {"{0,-6}{1}", {std::string("ab"), std::string("|")}, "ab    |"},
        {"{0,5}", {int64_t{42}}, "   42"},
        {"{0,-30}{1}", {std::string("logLevel"), std::string("0")}, "logLevel                      0"},
        {"{{{0}}}", {int64_t{1}}, "{1}"},
        {"{0} and {0}", {std::string("x")}, "x and x"},
        {"{0}", {1.5}, "1.5"},
        {"plain", {}, "plain"},
    };
    for (const Case& c : cases) {
        FormatResult r = FormatComposite(c.format, c.args);
        EXPECT_TRUE(r.ok) << c.format << ": " << r.error;
        EXPECT_EQ(r.text, c.expected) << c.format;
    }
}

TEST(Format, MalformedFormatsAreReported) {
    const char* bad[] = {"{1}", "{0", "}", "{x}", "{0:Q}", "{0,abc}"};
    for (const char* f : bad) {
        FormatResult r = Format(f, 5);
        EXPECT_FALSE(r.ok) << f;
        EXPECT_FALSE(r.error.empty()) << f;
    }
    // With no argument for {1}, the format comes back untouched, not half filled.
    EXPECT_EQ(FormatOrRaw("{0}:{1}", 1), "{0}:{1}");
    EXPECT_EQ(Format("{0:N0}", 125000).text, "125,000");
    // Widened to double, 225.1f is about 225.1000061; the text must keep the float's short form.
    EXPECT_EQ(Format("{0}", 225.1f).text, "225.1");
}
