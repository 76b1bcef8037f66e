/*
 * Checks the mapping between records and JSON text, and the reading of a single string member with
 * a fallback. The two record types are mapped by the library's macros, and ToJson and ParseJson
 * use that mapping in both directions. A failed parse gives an empty result and one logged error
 * that starts with the caller's label.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/json/Json.h"

using namespace platform;

namespace {

// The initial values are what a member missing from the JSON ends up with, and the member names
// are the JSON keys, so changing either changes what is read.
struct RankEntry {
    std::string nickname;
    long long score = 0;
    int rank = -1;
    bool bNew = false;
    bool operator==(const RankEntry&) const = default;
};
// The WITH_DEFAULT form is what lets members be absent; the plain form throws on a missing one. A
// member not listed here is neither written nor read.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RankEntry, nickname, score, rank, bNew)

struct RankBoard {
    int gameLevel = 1;
    std::vector<RankEntry> top;
    bool operator==(const RankBoard&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RankBoard, gameLevel, top)

TEST(JsonTest, RecordsMapByMemberNameAndRoundTrip) {
    // A level of 0 differs from the default of 1, so a lost value would show after the round trip.
    // The first score does not fit in 32 bits.
    RankBoard board{0, {{"ジェリー", 123456789012, 1, true}, {"b", 5, 2, false}}};
    std::string text = ToJson(board);
    // The library sorts object keys by name, so bNew comes first although it is declared last.
    EXPECT_EQ(text,
              R"({"gameLevel":0,"top":[{"bNew":true,"nickname":"ジェリー","rank":1,"score":123456789012},)"
              R"({"bNew":false,"nickname":"b","rank":2,"score":5}]})");
    EXPECT_EQ(ParseJson<RankBoard>(text), board);

    // Missing members keep their defaults; unknown ones are ignored.
    auto partial = ParseJson<RankBoard>(R"({"top":[{"nickname":"x","extra":[1,2]}]})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->gameLevel, 1);
    EXPECT_EQ(partial->top, (std::vector<RankEntry>{{"x", 0, -1, false}}));
}

TEST(JsonTest, BadInputIsLoggedAndGivesNothing) {
    std::vector<std::string> errors;
    int id = Debug::AddMessageListener([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Error) errors.push_back(m);
    });
    // Four ways to fail: text cut short, a member of the wrong type, an array in place of an
    // object, and no text at all.
    EXPECT_FALSE(ParseJson<RankBoard>("{\"gameLevel\": 1,", "ranking reply"));
    EXPECT_FALSE(ParseJson<RankBoard>(R"({"gameLevel":"one"})", "ranking reply"));
    EXPECT_FALSE(ParseJson<RankBoard>("[1,2]", "ranking reply"));
    EXPECT_FALSE(ParseJson<RankBoard>("", "ranking reply"));
    Debug::RemoveMessageListener(id);
    ASSERT_EQ(errors.size(), 4u);
    for (auto& e : errors) EXPECT_EQ(e.rfind("ranking reply: ", 0), 0u) << e;

    // The byte 0xff is not valid UTF-8, and the library throws on it by default. Here it is
    // written as U+FFFD, so one bad name does not lose the whole record.
    EXPECT_EQ(ToJson(RankEntry{"bad \xff byte"}),
              "{\"bNew\":false,\"nickname\":\"bad \xEF\xBF\xBD byte\",\"rank\":-1,\"score\":0}");
    EXPECT_EQ(ToJson(nlohmann::json{{"a", 1}}, 1), "{\n \"a\": 1\n}");
}

TEST(JsonTest, AStringMemberOrTheFallback) {
    const nlohmann::json doc = nlohmann::json::parse(R"({"name":"jelly","empty":"","count":3,"none":null})");
    // An empty string is a real value and is returned as it is. A number or null is not converted,
    // and a document that is no object gives the fallback instead of an error.
    struct Case {
        nlohmann::json object;
        const char* key;
        const char* expected;
    } cases[] = {
        {doc, "name", "jelly"},
        {doc, "empty", ""},
        {doc, "count", "fallback"},
        {doc, "none", "fallback"},
        {doc, "missing", "fallback"},
        {nlohmann::json::array({"name"}), "name", "fallback"},
        {nlohmann::json("name"), "name", "fallback"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonString(c.object, c.key, "fallback"), c.expected) << c.key;
    EXPECT_EQ(JsonString(doc, "count"), "");
}

}  // namespace
