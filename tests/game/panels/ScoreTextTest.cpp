/*
 * Checks score texts at the edges of their two rules: shorter than three characters is padded with
 * spaces, above 999,999,999 reads as the capped text. Padded takes an int, so the value beyond 32
 * bits goes to Plain alone.
 */
#include "game/panels/ScoreText.h"

#include <gtest/gtest.h>

TEST(ScoreText, PlainAndPaddedTexts) {
    struct Case {
        int64_t score;
        const char* plain;
        const char* padded;
    };
    const Case cases[] = {
        {0, "0", "  0  "},
        {9, "9", "  9  "},
        {10, "10", " 10 "},
        {99, "99", " 99 "},
        {100, "100", "100"},
        {1234567, "1,234,567", "1,234,567"},
        {999'999'999, "999,999,999", "999,999,999"},
        {1'000'000'000, "999,999,999+", "999,999,999+"},
        {2'147'483'647, "999,999,999+", "999,999,999+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreText::Plain(c.score), c.plain) << c.score;
        EXPECT_EQ(ScoreText::Padded(static_cast<int>(c.score)), c.padded) << c.score;
    }
    EXPECT_EQ(ScoreText::Plain(5'000'000'000), "999,999,999+");
}
