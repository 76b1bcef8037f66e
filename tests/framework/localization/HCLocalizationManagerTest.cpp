/*
 * Checks how the localization manager chooses a language, fills its string table and answers
 * lookups by id. Tables come from three sources: asset files written to a temporary folder, texts
 * served by address from a map in the fixture, and JSON replies parsed directly. The sources
 * differ in which text wins for a repeated id, and only tables loaded by address serve lookups for
 * another country. The tests reach the manager through its shared instance and read its warnings
 * from the captured log, which needs the log level raised first.
 */
#include "framework/localization/HCLocalizationManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/log/HCConfigSystem.h"
#include "platform/device/Device.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"

using HALCY::Common::HCConfigSystem;
using HALCY::Common::HCLocalizationManager;
using HALCY::Common::LanguageType;
using platform::Device;
using platform::SystemLanguage;

namespace {

// Five rows but only three usable ids: 1 appears twice, "2" is written as a string, 20001 has no
// Japanese text, and "abc" cannot be read as a number. Many expected values below depend on this
// order and on these gaps.
constexpr const char* kTable = R"({"StringList": [
  {"String_id": 1, "kr": "하나", "jp": "いち", "en": "one"},
  {"String_id": "2", "kr": "둘", "jp": "に", "en": "two"},
  {"String_id": 20001, "kr": "실패", "jp": "", "en": "failed"},
  {"String_id": 1, "kr": "하나 둘", "jp": "にばんめ", "en": "second one"},
  {"String_id": "abc", "jp": "なまえなし", "en": "nameless"}
]})";

// Installs a loader that serves texts from addressable, and keeps the files, the harness and the
// log alive for one test. Tests fill addressable before asking for an address.
class FrameworkLocalization : public ::testing::Test {
protected:
    FrameworkLocalization() {
        assets.Write("json/Table.json", kTable);
        assets.Write("json/Extra.json", R"({"StringList": [{"String_id": 1, "jp": "べつ", "en": "other"}]})");
        HCLocalizationManager::SetAddressableTextLoader(
            [this](const std::string& address) -> std::optional<std::string> {
                // Counted before the lookup, so a request for an unknown address shows up too.
                ++addressLoads[address];
                auto it = addressable.find(address);
                return it != addressable.end() ? std::optional(it->second) : std::nullopt;
            });
    }
    // The loader is static and captures this fixture, so it has to be removed before the fixture
    // goes away.
    ~FrameworkLocalization() override { HCLocalizationManager::SetAddressableTextLoader(nullptr); }

    HCLocalizationManager& Manager() { return *HCLocalizationManager::Instance(); }
    // Level 2 lets the messages that tests look for reach the log; the false sets the value
    // without running the entry's change callback.
    void LogEverything() { ASSERT_TRUE(HCConfigSystem::Instance()->logLevel.Set("2", false)); }

    testing_support::TempAssets assets;
    testing_support::Harness harness;
    testing_support::LogCapture log;
    std::map<std::string, std::string> addressable;
    std::map<std::string, int> addressLoads;
};

TEST_F(FrameworkLocalization, CodesMapToTheirLanguages) {
    struct Case {
        const char* written;
        const char* code;
        LanguageType type;
        const char* text1;
        const char* localeCode;
    };
    // The codes are case sensitive: "ko" is Korean, but "KO" is unknown and falls back to English,
    // just as "fr" does.
    const Case cases[] = {
        {"ko", "kr", LanguageType::kr, "하나 둘", "ko"},
        {"kr", "kr", LanguageType::kr, "하나 둘", "ko"},
        {"ja", "jp", LanguageType::jp, "にばんめ", "ja"},
        {"jp", "jp", LanguageType::jp, "にばんめ", "ja"},
        {"fr", "en", LanguageType::en, "second one", "en"},
        {"KO", "en", LanguageType::en, "second one", "en"},
    };
    Manager().LoadStringAsset("json/Table");
    for (const Case& c : cases) {
        // Each case starts from jp, so the Korean and English rows need a real switch with a
        // reload, while the ja and jp rows must give the right answers when nothing changes.
        Manager().SetLanguage("en");
        Manager().SetLanguage("jp");
        Manager().SetLanguage(c.written);
        EXPECT_EQ(Manager().Language(), c.code) << c.written;
        EXPECT_EQ(Manager().CurrentLanguageType(), c.type) << c.written;
        EXPECT_EQ(Manager().GetString(1), c.text1) << c.written;  // a later duplicate in a file wins
        EXPECT_EQ(Manager().LanguageCode(), c.localeCode) << c.written;
    }
}

TEST_F(FrameworkLocalization, FirstLoadWithoutALanguageIsEnglish) {
    // The value max stands for no language chosen yet; the load below has to settle on one.
    EXPECT_EQ(Manager().CurrentLanguageType(), LanguageType::max);
    EXPECT_EQ(Manager().Language(), "");
    Manager().LoadStringAsset("json/Table");
    EXPECT_TRUE(Manager().Init());
    EXPECT_EQ(Manager().CurrentLanguageType(), LanguageType::en);
    EXPECT_EQ(Manager().Language(), "en");
}

TEST_F(FrameworkLocalization, TableEdgeCases) {
    Manager().SetLanguage("jp");
    Manager().LoadStringAsset("json/Table");
    // The second load of the same path must not add it to the list again.
    Manager().LoadStringAsset("json/Table");
    EXPECT_EQ(Manager().LoadAssetPaths().size(), 1u);
    EXPECT_EQ(Manager().GetString(2), "に");
    EXPECT_EQ(Manager().GetString(20001), "20001 is empty");
    EXPECT_FALSE(Manager().IsString(0));  // an unreadable id is skipped
    // IsString tells whether the id is in the table, not whether it has text: 20001 has an empty
    // Japanese text, so it is present while GetString reports it as empty.
    EXPECT_TRUE(Manager().IsString(20001));
    EXPECT_FALSE(log.Mentions("Already Used"));
}

TEST_F(FrameworkLocalization, SameLanguageReloadsNothingAndAChangeReloadsLastTableFirst) {
    Manager().SetLanguage("jp");
    Manager().LoadStringAsset("json/Table");
    Manager().LoadStringAsset("json/Extra");
    EXPECT_EQ(Manager().GetString(1), "べつ");  // Extra came last
    std::vector<LanguageType> raised;
    Manager().OnChangeLanguageType += [&](LanguageType t) { raised.push_back(t); };

    // "ja" is another spelling of the current jp, so neither call counts as a change and no event
    // may be raised.
    Manager().SetLanguage("jp");
    Manager().SetLanguage("ja");
    EXPECT_TRUE(raised.empty());
    Manager().SetLanguage("en");
    EXPECT_EQ(raised, std::vector<LanguageType>{LanguageType::en});
    // Each change of language turns the load order round. Table then Extra gave "other" type texts
    // for id 1 from Extra; after the switch Extra loads first, so the last id 1 row of Table
    // overwrites it.
    EXPECT_EQ(Manager().LoadAssetPaths(), (std::vector<std::string>{"json/Extra", "json/Table"}));
    EXPECT_EQ(Manager().GetString(1), "second one");  // now Table came last
}

TEST_F(FrameworkLocalization, ServerRepliesKeepTheFirstTextOfAnId) {
    Manager().SetLanguage("en");
    Manager().LoadStringAsset("json/Table");
    // Covers a taken id, a numeric string, an empty text, an unreadable id and a key with a
    // different first letter. With an id already in the table the earlier text stays, the opposite
    // of asset files, where the later one wins.
    nlohmann::json reply = nlohmann::json::parse(R"({"content": [
        {"string_id": 2, "en": "server two"}, {"string_id": "30", "en": "thirty"}, {"string_id": 31, "en": ""},
        {"string_id": "x", "en": "skipped"}, {"String_id": 32, "en": "wrong key"}]})");
    LogEverything();
    Manager().ParseServerLocalizationText(reply);
    EXPECT_EQ(Manager().GetString(2), "two");
    EXPECT_TRUE(log.Has("2 is Already Used."));
    EXPECT_EQ(Manager().GetString(30), "thirty");
    EXPECT_EQ(Manager().GetString(31), "31 is empty");
    EXPECT_FALSE(Manager().IsString(32));

    // Here the caller names the array, and the rows use the "String_id" spelling that the server
    // reply above was refused for.
    Manager().ParseJsonLocalizationText(
        nlohmann::json::parse(R"({"rows": [{"String_id": 40, "en": "forty"}]})"), "rows", "");
    EXPECT_EQ(Manager().GetString(40), "forty");
    Manager().ParseJsonLocalizationText(reply, "missing", "");  // no such array: nothing
}

TEST_F(FrameworkLocalization, AMissingIdWarnsWithTheLoadedTables) {
    LogEverything();
    Manager().LoadStringAsset("json/Table");
    Manager().LoadStringAsset("json/Extra");
    log.Clear();
    EXPECT_EQ(Manager().GetString(5), "5 is empty");
    // The count of 3 is made of ids 1, 2 and 20001: the second row for id 1 and the one from Extra
    // replace a text without adding an entry, and "abc" is skipped.
    EXPECT_TRUE(
        log.Has("[HCLocalizationManager] Fail GetString 5!! stringDic Count : 3, loadAssetPaths Count : 2"
                "\n\nloadAssetPaths => {\n    json/Table,\n    json/Extra\n}"));
}

TEST_F(FrameworkLocalization, AddressableTablesAndOtherCountries) {
    addressable["tables/consent.txt"] =
        R"({"StringList": [{"String_id": 7, "kr": "동의", "jp": "同意", "en": "agree"},
                                                           {"String_id": 8, "kr": "", "en": "empty in Korean"}]})";
    Manager().SetLanguage("jp");
    Manager().LoadStringAssetByAddressable("tables/consent.txt");
    Manager().LoadStringAssetByAddressable("tables/consent.txt");  // not checked against the list
    EXPECT_EQ(Manager().LoadAssetPaths().size(), 2u);
    EXPECT_EQ(Manager().GetString(7), "同意");
    Manager().LoadStringAsset("json/Table");
    // Loads made so far are forgotten, so the counts below come only from the lookups by country.
    addressLoads.clear();

    EXPECT_EQ(Manager().GetString(7, "JP"), "同意");  // the current language: no reload
    EXPECT_TRUE(addressLoads.empty());
    EXPECT_EQ(Manager().GetString(7, "KR"), "동의");
    EXPECT_EQ(Manager().GetString(7, "US"), "agree");
    EXPECT_EQ(Manager().GetString(7, "kr"), "agree");  // country codes are upper case
    // An id that is found but has no text gives the "is empty" message, whereas an id found in no
    // addressable table gives an empty string, as id 1 does next.
    EXPECT_EQ(Manager().GetString(8, "KR"), "8 is empty");
    EXPECT_EQ(Manager().GetString(1, "KR"), "");  // only tables of the content loader count
    EXPECT_EQ(addressLoads.count("json/Table"), 0u);
}

TEST_F(FrameworkLocalization, InitPicksTheLanguageAndLoadsTheEnclosedTable) {
    assets.Write("json/LocalizationText_Enclosed.json",
                 R"({"StringList": [{"String_id": 1, "kr": "가", "jp": "あ", "en": "a"}]})");
    struct Case {
        const char* argument;
        SystemLanguage system;
        LanguageType type;
    };
    // A given argument wins over the system language, so "JA" on an English system gives Japanese,
    // and upper case is accepted here. With an empty argument the system language decides, and an
    // unsupported one becomes English.
    const Case cases[] = {{"JA", SystemLanguage::English, LanguageType::jp},
                          {"", SystemLanguage::Korean, LanguageType::kr},
                          {"", SystemLanguage::Japanese, LanguageType::jp},
                          {"", SystemLanguage::Other, LanguageType::en}};
    for (const Case& c : cases) {
        // A new harness for each case gives a manager with no language and no tables; otherwise
        // the earlier cases would affect the path list.
        testing_support::Harness fresh;
        Device::OverrideSystemLanguage(c.system);
        HCLocalizationManager* m = HCLocalizationManager::Instance();
        m->InitLocalizationManager(c.argument);
        EXPECT_EQ(m->CurrentLanguageType(), c.type) << c.argument;
        EXPECT_EQ(m->LoadAssetPaths(), std::vector<std::string>{"json/LocalizationText_Enclosed"});
    }
    // Removes the override, which would otherwise outlast this test.
    Device::OverrideSystemLanguage(std::nullopt);
}

TEST_F(FrameworkLocalization, DebugOutputListsEveryEntry) {
    Manager().SetLanguage("en");
    Manager().LoadStringAsset("json/Extra");
    auto file = assets.dir() / "dump.txt";
    // Existing text shows that the dump replaces the file and does not append to it.
    std::ofstream(file) << "old content that goes";
    Manager().DebugOutputStringList(file.string());
    std::stringstream read;
    read << std::ifstream(file).rdbuf();
    EXPECT_EQ(read.str(), "1 : other \n");
}

}  // namespace
