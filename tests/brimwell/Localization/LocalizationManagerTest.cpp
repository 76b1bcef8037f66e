/*
 * Checks how LocalizationManager turns JSON string tables into texts for one language at a time.
 * Tests write tables into temporary assets, load them by path without the extension, and read
 * texts back by number. The language code settles to a supported type when it is set or at the
 * first load, and a change of language reads the recorded paths again in the order they were
 * loaded. That order matters, because the first text for an id wins.
 */
#include "brimwell/Localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/device/Device.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"

using Brimwell::Localization::LanguageType;
using Brimwell::Localization::LocalizationManager;
using platform::Device;
using platform::SystemLanguage;

namespace {

// Each row after the first is an edge case: id 2 written as text, id 3 with an empty Japanese
// text, a repeated id 1, an id that is no number, and placeholders in id 4.
constexpr const char* kTable = R"({"StringList": [
  {"String_id": 1, "kr": "하나", "jp": "いち", "en": "one"},
  {"String_id": "2", "jp": "に", "en": "two"},
  {"String_id": 3, "jp": "", "en": "three"},
  {"String_id": 1, "jp": "にばんめ", "en": "second one"},
  {"String_id": "abc", "jp": "なまえなし", "en": "nameless"},
  {"String_id": 4, "jp": "{0}/{1}", "en": "{0} of {1}"}
]})";

class GameLocalization : public ::testing::Test {
protected:
    GameLocalization() {
        // The language is overridden before the fixture's first call to Instance, so the machine's
        // own language does not decide the results.
        Device::OverrideSystemLanguage(SystemLanguage::English);
        assets.Write("json/Table.json", kTable);
        assets.Write("json/Extra.json", R"({"StringList": [{"String_id": 1, "jp": "べつ", "en": "other"},
                                            {"String_id": 9, "jp": "きゅう", "en": "nine"}]})");
    }
    ~GameLocalization() override { Device::OverrideSystemLanguage(std::nullopt); }

    LocalizationManager& Manager() { return *LocalizationManager::Instance(); }

    // Declared before the harness and so destroyed after it: the files outlast the engine that
    // reads them.
    testing_support::TempAssets assets;
    testing_support::Harness harness;
    testing_support::LogCapture log;
};

TEST_F(GameLocalization, CodesSettleAsJapaneseOrEnglish) {
    struct Case {
        const char* written;
        const char* code;
        LanguageType type;
        const char* text1;
    };
    const Case cases[] = {
        {"jp", "jp", LanguageType::jp, "いち"}, {"kr", "en", LanguageType::en, "one"},  // no Korean here
        {"fr", "en", LanguageType::en, "one"},  {"", "en", LanguageType::en, "one"},
        {"JP", "en", LanguageType::en, "one"},  // case matters
    };
    Manager().LoadStringAsset("json/Table");
    for (const Case& c : cases) {
        // Going to Japanese first gives the next call something to change. Without it, "fr" would
        // follow the English left by "kr", and a call that did nothing would pass.
        Manager().SetLanguage("jp");
        Manager().SetLanguage(c.written);
        EXPECT_EQ(Manager().Language(), c.code) << c.written;
        EXPECT_EQ(Manager().CurrentLanguageType(), c.type) << c.written;
        EXPECT_EQ(Manager().GetString(1), c.text1) << c.written;
    }
}

TEST(GameLocalizationStart, StartsFromTheSystemLanguageAndSettlesOnTheFirstLoad) {
    struct Case {
        SystemLanguage system;
        const char* code;
        LanguageType loaded;
    };
    const Case cases[] = {{SystemLanguage::Japanese, "jp", LanguageType::jp},
                          {SystemLanguage::Korean, "kr", LanguageType::en},
                          {SystemLanguage::Other, "en", LanguageType::en}};
    testing_support::TempAssets assets;
    assets.Write("json/Table.json", kTable);
    for (const Case& c : cases) {
        Device::OverrideSystemLanguage(c.system);
        // Made after the override, since the manager takes its starting code from the system
        // language.
        testing_support::Harness harness;  // each engine makes its own manager
        LocalizationManager* m = LocalizationManager::Instance();
        EXPECT_EQ(m->Language(), c.code);
        // The type is max until a table is loaded. For Korean the code begins as "kr", and the
        // type settles as en only at LoadStringAsset.
        EXPECT_EQ(m->CurrentLanguageType(), LanguageType::max);
        EXPECT_FALSE(m->Init());
        m->LoadStringAsset("json/Table");
        EXPECT_TRUE(m->Init());
        EXPECT_EQ(m->CurrentLanguageType(), c.loaded);
    }
    Device::OverrideSystemLanguage(std::nullopt);
}

TEST_F(GameLocalization, TableEdgeCases) {
    Manager().SetLanguage("jp");
    Manager().LoadStringAsset("json/Table");
    EXPECT_EQ(Manager().GetString(2), "に");          // id written as text
    EXPECT_EQ(Manager().GetString(3), "3 is empty");  // untranslated in Japanese
    EXPECT_EQ(Manager().GetString(1), "いち");        // the first of a duplicate stays
    EXPECT_TRUE(log.Has("1 is Already Used."));
    EXPECT_EQ(Manager().GetString(0), "なまえなし");      // an unreadable id counts as 0
    EXPECT_EQ(Manager().GetString(777), "777 is empty");  // not in any table
    EXPECT_TRUE(log.Has("Start Load localization json = json/Table"));
    EXPECT_TRUE(log.Has("Finish Load localization json = json/Table"));
}

TEST_F(GameLocalization, PathsLoadOnceAndFailuresAreNotRecorded) {
    Manager().LoadStringAsset("json/Table");
    Manager().LoadStringAsset("json/Table");
    Manager().LoadStringAsset("");
    Manager().LoadStringAsset("json/Missing");
    EXPECT_TRUE(log.Has("Load failed localization json = json/Missing"));
    // The text breaks off inside a row, so this load fails although the file is present.
    assets.Write("json/Broken.json", R"({"StringList": [ {"String_id": 5, )");
    Manager().LoadStringAsset("json/Broken");
    EXPECT_EQ(Manager().LoadAssetPaths(), std::vector<std::string>{"json/Table"});
    EXPECT_EQ(Manager().GetString(1), "one");  // what was loaded before stays

    // The same path now has a file; had the failure been recorded, this load would be skipped as a
    // repeat.
    assets.Write("json/Missing.json", R"({"StringList": [{"String_id": 8, "en": "late"}]})");
    Manager().LoadStringAsset("json/Missing");  // can be tried again
    EXPECT_EQ(Manager().GetString(8), "late");
}

TEST_F(GameLocalization, ChangingTheLanguageReloadsInLoadOrderAndRaisesTheEventOnce) {
    Manager().SetLanguage("en");
    Manager().LoadStringAsset("json/Table");
    Manager().LoadStringAsset("json/Extra");
    std::vector<LanguageType> raised;
    Manager().OnChangeLanguageType += [&](LanguageType t) { raised.push_back(t); };

    Manager().SetLanguage("en");  // same language: nothing reloads
    EXPECT_TRUE(raised.empty());
    Manager().SetLanguage("jp");
    // One entry although two tables were reloaded: the event belongs to the language change, not
    // to each load.
    EXPECT_EQ(raised, std::vector<LanguageType>{LanguageType::jp});
    EXPECT_EQ(Manager().GetString(1), "いち");  // Table first, so its text of id 1 stays
    EXPECT_EQ(Manager().GetString(9), "きゅう");
    // The reload leaves both paths recorded once and in order, ready for the next change.
    EXPECT_EQ(Manager().LoadAssetPaths(), (std::vector<std::string>{"json/Table", "json/Extra"}));
}

}  // namespace
