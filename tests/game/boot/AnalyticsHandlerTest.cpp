// Analytics events go to the framework log, with the parameters of supported types.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/log/HCConfigSystem.h"
#include "game/boot/AnalyticsHandler.h"
#include "platform/core/Debug.h"
#include "tests/support/Harness.h"

using platform::Debug;
using platform::LogType;

namespace {

// Keeps the tagged log lines in arrival order, so a test checks what was sent by its index in
// lines.
class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        HALCY::Common::HCConfigSystem::Instance()->InitConfigSystem();
        HALCY::Common::HCConfigSystem::Instance()->logLevel.Set("2", false);
        Debug::AddMessageListener([this](const std::string& m, const std::string&, LogType t) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            // Messages without the tag are dropped and can't shift the indices.
            if (m.rfind(AnalyticsHandler::kTag, 0) == 0) lines.push_back({m, t});
        });
    }
    struct Line {
        std::string message;
        LogType type;
    };
    testing_support::Harness harness;
    std::vector<Line> lines;
    std::string tag = AnalyticsHandler::kTag;
};

TEST_F(Analytics, UnsupportedParametersAreLeftOutWithAWarning) {
    // The warnings below come in key order, none before ranked, not in the order written here. Of
    // the three parameters only mode is left, hence the count of 1 in the last line.
    AnalyticsHandler::Parameters p{{"mode", std::string("infinite")}, {"ranked", true}, {"none", std::any()}};
    AnalyticsHandler::SendAnalyticsEvent("game_end", &p);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].type, LogType::Warning);
    EXPECT_EQ(lines[0].message, tag + " Unsupported parameter none = null; left out.");
    EXPECT_EQ(lines[1].message, tag + " Unsupported parameter ranked = True; left out.");
    EXPECT_EQ(lines[2].message, tag + R"( Event game_end {"mode":"infinite"})");
    EXPECT_EQ(lines[3].message, tag + " Platform: Linux, event: game_end, parameters: 1");
}

TEST_F(Analytics, NumbersAreWidenedAndAnEventWithoutParametersStillGoes) {
    // 1.5 and 0.25 are exact in binary, so widening the float adds no stray digits. 1 << 40 is
    // 1099511627776, too large for 32 bits.
    AnalyticsHandler::Parameters p{{"d", 1.5}, {"f", 0.25f}, {"i", int32_t{7}}, {"l", int64_t{1} << 40}};
    AnalyticsHandler::SendAnalyticsEvent("numbers", &p);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].message, tag + R"( Event numbers {"d":1.5,"f":0.25,"i":7,"l":1099511627776})");
    lines.clear();
    AnalyticsHandler::Parameters empty;
    AnalyticsHandler::SendAnalyticsEvent("start", &empty);
    AnalyticsHandler::SendAnalyticsEvent("start");
    // Two lines per event, so the second event's text is at index 2. An empty map and no map both
    // log the bare name, without braces.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].message, tag + " Event start");
    EXPECT_EQ(lines[2].message, tag + " Event start");
}

TEST_F(Analytics, AnEmptyNameIsAnErrorAndSendsNothing) {
    AnalyticsHandler::SendAnalyticsEvent("");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, LogType::Error);
}

}  // namespace
