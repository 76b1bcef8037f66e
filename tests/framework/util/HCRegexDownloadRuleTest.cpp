/*
 * Checks that a download rule picks catalog addresses by searching their bundles' URLs with a
 * regular expression, and that exclude turns the choice round. The catalog has a key on each
 * bundle, one on both and a local one with none. Results are compared as whole lists, so their
 * order counts too.
 */
#include "framework/util/HCRegexDownloadRule.h"

#include <gtest/gtest.h>

#include "platform/assets/ContentCatalog.h"

using HALCY::Common::HCRegexDownloadRule;

namespace {

TEST(HCRegexDownloadRule, PicksKeysByTheAddressesOfTheirBundles) {
    const std::string hash(64, 'b');
    std::string text = R"({"bundles":{
        "ui":{"url":"https://cdn.example/ui_1.zip","size":1,"hash":")" +
                       hash + R"("},
        "sound":{"url":"https://cdn.example/sound_1.zip","size":1,"hash":")" +
                       hash + R"("}},
      "entries":[{"address":"A","type":"TextAsset","bundles":["ui"]},
                 {"address":"B","type":"TextAsset","bundles":["sound"]},
                 {"address":"C","type":"TextAsset","bundles":["ui","sound"]},
                 {"address":"Local","type":"TextAsset"}]})";
    auto catalog = platform::ContentCatalog::Parse(text, "https://cdn.example/catalog.json");
    ASSERT_TRUE(catalog) << catalog.error();

    using Keys = std::vector<std::string>;
    const struct {
        // The expression may match any part of a URL: "ui_" is enough to find ui_1.zip. When
        // excluding, one matching bundle rules the key out, even if its other bundles do not
        // match.
        HCRegexDownloadRule rule;
        Keys keys;
    } cases[] = {
        {{".*", false}, {"A", "B", "C"}},  // every key with a bundle, never one without
        {{".*", true}, {}},                // excluding every bundle leaves nothing
        {{"ui_", false}, {"A", "C"}},
        {{"ui_", true}, {"B"}},  // C has a matching bundle too
        {{"(", false}, {}},      // does not compile: nothing, no throw
    };
    for (auto& c : cases)
        EXPECT_EQ(c.rule.GetDownloadableKeys(catalog.value()), c.keys)
            << c.rule.expression << (c.rule.exclude ? " excluded" : "");
}

}  // namespace
