/*
 * Checks nested pausing of game time and the reading of millisecond timestamps. Pauses are
 * counted: the first one stops the time scale and raises OnPause, and the resume matching it
 * restores the scale and raises OnResume. This state is static, so the fixture resets it before
 * and after each test.
 */
#include "framework/util/HCTimeUtility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/core/Time.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;

namespace {

class GameTime : public ::testing::Test {
protected:
    GameTime() {
        HCTimeUtility::ResetForTests();
        HCTimeUtility::OnPause() += [this] { ++pauses; };
        HCTimeUtility::OnResume() += [this] { ++resumes; };
    }
    // The handlers above hold this fixture's address, so the events must not reach them once it is
    // gone.
    ~GameTime() override { HCTimeUtility::ResetForTests(); }
    testing_support::Harness h;
    int pauses = 0, resumes = 0;
};

TEST_F(GameTime, PausesNestAndTheLastResumeRestoresTheScale) {
    HCTimeUtility::Pause();
    HCTimeUtility::Pause();
    HCTimeUtility::Resume();
    EXPECT_TRUE(HCTimeUtility::isPaused());
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    HCTimeUtility::SetTimeScale(2);
    EXPECT_EQ(platform::Time::timeScale(), 0.0f) << "a new scale waits for the last resume";
    HCTimeUtility::Resume();
    EXPECT_FALSE(HCTimeUtility::isPaused());
    EXPECT_EQ(platform::Time::timeScale(), 2.0f);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

TEST_F(GameTime, AResumeWithoutAPauseDoesNothing) {
    platform::Time::SetTimeScale(0.5f);  // stopped or slowed by someone else
    HCTimeUtility::Resume();
    EXPECT_EQ(platform::Time::timeScale(), 0.5f);
    EXPECT_EQ(resumes, 0);
    HCTimeUtility::Pause();
    HCTimeUtility::Resume();
    // The surplus resume must neither raise the event again nor upset the pause count.
    HCTimeUtility::Resume();
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(HCTimeUtility::isPaused());
}

TEST(TimeStamps, ReadAsLocalTime) {
    const char* old = std::getenv("TZ");
    // Copied, because setenv may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library read the changed TZ, so that local time is UTC and the expected texts
    // hold on any machine.
    tzset();
    EXPECT_EQ(HCTimeUtility::Convert_MillisecondsTimestampToString(1709210096000), "02.29 12:34");
    platform::DateTime t;
    // 86400000 ms is exactly one day after the epoch.
    EXPECT_TRUE(HCTimeUtility::TryParse_MillisecondsTimestampToDateTime("86400000", t));
    EXPECT_EQ(t, (platform::DateTime{1970, 1, 2, 0, 0, 0, 0}));
    for (const char* bad : {"", "12a", "1.5", " 5"}) {
        // Filled with another value first, to show that a failed parse resets the output instead
        // of leaving it alone.
        t = {2000, 5, 5};
        EXPECT_FALSE(HCTimeUtility::TryParse_MillisecondsTimestampToDateTime(bad, t)) << bad;
        EXPECT_EQ(t, platform::DateTime{});
    }
    // A variable that was not set has to be removed again, since an empty TZ is not the same as
    // none.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
