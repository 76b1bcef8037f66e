/*
 * Checks the log file on disk: opening it moves an earlier file to ".old", and a file that reaches
 * its cap moves to ".1" while logging goes on in a fresh one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Debug.h"
#include "tests/support/TempFolder.h"

using namespace platform;

namespace {

// The log file keeps the run before and never grows past its cap: the full file moves aside.
TEST(LogFile, KeepsThePreviousRunAndRotatesAtItsCap) {
    testing_support::TempFolder temp;
    const std::string log = (temp / "jellybox.log").string();
    testing_support::WriteFile(log, "the run before\n");

    ASSERT_TRUE(Debug::SetLogFile(log, 400));
    Debug::SetStderrEnabled(false);
    // Forty messages of over twenty characters make more than 800 bytes, so the cap of 400 is
    // reached at least twice and message 0 is in neither remaining file.
    for (int i = 0; i < 40; ++i) Debug::Log("message " + std::to_string(i) + " of this run");
    Debug::SetStderrEnabled(true);
    ASSERT_TRUE(Debug::SetLogFile(""));

    EXPECT_EQ(testing_support::ReadFile(log + ".old"), "the run before\n");
    const std::string now = testing_support::ReadFile(log), before = testing_support::ReadFile(log + ".1");
    EXPECT_LT(now.size(), 400u);
    EXPECT_GE(before.size(), 400u);
    // The line that reaches the cap is still written whole, hence a little over 400.
    EXPECT_LT(before.size(), 500u);
    EXPECT_NE(now.find("message 39 of this run"), std::string::npos);
    EXPECT_EQ(now.find("message 0 "), std::string::npos);
}

TEST(LogFile, AFileThatCannotBeOpenedFails) {
    testing_support::TempFolder temp;
    EXPECT_FALSE(Debug::SetLogFile((temp / "missing" / "jellybox.log").string()));
    EXPECT_TRUE(Debug::SetLogFile(""));
}

}  // namespace
