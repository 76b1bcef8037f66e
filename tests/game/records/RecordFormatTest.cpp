/*
 * Checks that lists of records come back equal after Write and Read, that a reader copes with
 * unknown and absent fields, and that damaged bytes give an error with a text instead of a list.
 * Good input comes from Write. Input that Write does not produce is either a patched copy of its
 * bytes or is built with the raw Writer through BoardWithFields. The tests share no state.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/records/RecordFormat.h"

using namespace RecordFormat;

namespace {

// Includes negative values and both ends of the finite float range. There is no NaN, since that is
// unequal to itself and would not suit a comparison by ==.
InfiniteModeSaveDataPref Board() {
    InfiniteModeSaveDataPref b;
    b.listNextJelly = {3, 1, 11, -2};
    b.listJellyData = {
        {7, 1.5f, -2.25f, 0.125f, 10.f, -20.f, 359.5f},
        {11, -0.f, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), 0, 0, -90.f},
    };
    return b;
}

// A stored Infinite board written field by field, as an older or newer writer might.
platform::Bytes BoardWithFields(const std::function<void(Writer&)>& writeFields, uint32_t fieldCount) {
    Writer w;
    // The magic takes bytes 0 to 3, so the version starts at byte 4; the damage test patches both
    // places by offset.
    for (char c : std::string_view("JBRL")) w.U8(static_cast<uint8_t>(c));
    w.U16(kVersion);
    w.Str("InfiniteModeSaveDataPref");
    w.U32(1);
    // Written before the fields themselves, and nothing here checks it, so it must equal the
    // number of fields writeFields adds.
    w.U32(fieldCount);
    writeFields(w);
    return w.take();
}

}  // namespace

TEST(RecordFormat, EveryFieldOfEveryRecordRoundTrips) {
    std::vector<InfiniteModeSaveDataPref> boards = {Board(), {}, Board()};
    // The three boards now hold two, zero and one jellies, so a reader that misjudges where a
    // record ends cannot return them all.
    boards[2].listJellyData.pop_back();
    auto back = Read<InfiniteModeSaveDataPref>(Write(boards));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value(), boards);

    // The explicit length 3 keeps the zero byte inside the string; without it the text would end
    // at "a".
    std::vector<CreateNickNameInfo> users = {{"ゼリー王", "JP"}, {"", ""}, {std::string("a\0b", 3), "US"}};
    auto users2 = Read<CreateNickNameInfo>(Write(users));
    ASSERT_TRUE(users2);
    EXPECT_EQ(users2.value(), users);

    auto empty = Read<InfiniteModeSaveDataPref>(Write(std::vector<InfiniteModeSaveDataPref>{}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty.value().empty());
}

TEST(RecordFormat, UnknownFieldsAreSkippedAndMissingOnesKeepTheirDefaults) {
    auto bytes = BoardWithFields(
        [](Writer& w) {
            w.Str("addedLater");  // a record list field this reader does not know
            w.U8(static_cast<uint8_t>(Kind::RecordList));
            w.Str("SomethingNew");
            w.U32(1);
            w.U32(1);
            w.Str("inner");
            w.U8(static_cast<uint8_t>(Kind::String));
            w.Str("x");
            // The known field follows the unknown one on purpose: it reads as {4, 5} only if the
            // nested record was skipped to its exact end.
            w.Str("listNextJelly");
            w.U8(static_cast<uint8_t>(Kind::Int32List));
            w.U32(2);
            w.I32(4);
            w.I32(5);
        },
        2);
    auto back = Read<InfiniteModeSaveDataPref>(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back.value().size(), 1u);
    EXPECT_EQ(back.value().front().listNextJelly, (std::vector<int>{4, 5}));
    EXPECT_TRUE(back.value().front().listJellyData.empty());
}

TEST(RecordFormat, DamagedListsAreRefusedWithAReason) {
    platform::Bytes good = Write(std::vector<InfiniteModeSaveDataPref>{Board()});
    platform::Bytes badMagic = good;
    badMagic[0] = 'X';
    platform::Bytes newerVersion = good;
    newerVersion[4] = kVersion + 1;
    platform::Bytes trailing = good;
    trailing.push_back(0);
    platform::Bytes hugeCount = Write(std::vector<CreateNickNameInfo>{});
    hugeCount[hugeCount.size() - 1] = 0xff;  // the count's high byte
    // A known name with another kind is an error, unlike an unknown name, which is skipped.
    platform::Bytes wrongKind = BoardWithFields(
        [](Writer& w) {
            w.Str("listNextJelly");
            w.U8(static_cast<uint8_t>(Kind::String));
            w.Str("3,1");
        },
        1);

    struct Case {
        const char* what;
        platform::Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"bad magic", badMagic},
        {"unknown version", newerVersion},
        {"bytes after the end", trailing},
        {"count beyond the data", hugeCount},
        {"field of the wrong kind", wrongKind},
        {"list of another record type", Write(std::vector<CreateNickNameInfo>{{"n", "US"}})},
    };
    for (auto& c : cases) {
        auto read = Read<InfiniteModeSaveDataPref>(c.bytes);
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_FALSE(read.error().empty()) << c.what;
    }

    // Every cut-off copy of a good list is refused, none crashes.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(Read<InfiniteModeSaveDataPref>(
            platform::ByteView(platform::Bytes(good.begin(), good.begin() + n))))
            << "cut at " << n;
}
