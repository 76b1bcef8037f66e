/*
 * Feeds catalog texts to ContentCatalog::Parse and checks the resulting lookups, or the error when
 * a text is refused. Parse also takes the catalog's own address, against which relative bundle
 * urls are resolved. No files or network are involved.
 */
#include "platform/assets/ContentCatalog.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// A SHA-256 in hex is 64 digits, so this has a valid form without belonging to any content.
const std::string kHash(64, 'a');

// The extra text follows the url directly, so it must begin with a comma. The default supplies a
// size and a well-formed hash, leaving the url as the only thing to refuse; passing an extra
// replaces both.
std::string Bundle(const std::string& url,
                   const std::string& extra = ",\"size\":10,\"hash\":\"" + kHash + "\"") {
    return R"({"bundles":{"b":{"url":")" + url + "\"" + extra +
           R"(}},"entries":[{"address":"a","type":"TextAsset","bundles":["b"]}]})";
}

TEST(ContentCatalogTest, MapsAddressesLabelsAndBundlesToLocations) {
    std::string text = R"({"name":"c","bundles":{"ui":{"url":"bundles/ui.zip","size":12,"hash":")" + kHash +
                       R"("}},"entries":[
        {"address":"Popup","type":"Template","labels":["popups"],"bundles":["ui"]},
        {"address":"Table","type":"TextAsset","id":"json/Table","labels":["popups","tables"]}]})";
    auto parsed = ContentCatalog::Parse(text, "https://cdn.example/content/catalog.json");
    ASSERT_TRUE(parsed) << parsed.error();
    const ContentCatalog* c = &parsed.value();
    EXPECT_EQ(c->locatorId(), "c");
    // A label shared by two entries is listed once, and bundle names are keys too.
    EXPECT_EQ(c->keys(), (std::vector<std::string>{"Popup", "Table", "popups", "tables", "ui"}));

    std::vector<ResourceLocationPtr> locs;
    ASSERT_TRUE(c->Locate("Popup", locs));
    ASSERT_EQ(locs.size(), 1u);
    EXPECT_EQ(locs[0]->internalId, "Popup");  // the id defaults to the address
    ASSERT_EQ(locs[0]->dependencies.size(), 1u);
    EXPECT_EQ(locs[0]->dependencies[0]->internalId, "https://cdn.example/content/bundles/ui.zip");
    EXPECT_EQ(locs[0]->dependencies[0]->size, 12);

    ASSERT_TRUE(c->Locate("popups", locs));
    // Two, not three: Locate replaces what the vector held from the lookup before.
    EXPECT_EQ(locs.size(), 2u);
    ASSERT_TRUE(c->Locate("ui", locs));
    EXPECT_TRUE(locs[0]->isBundle());
    EXPECT_FALSE(c->Locate("nothing", locs));
}

TEST(ContentCatalogTest, RefusesCatalogsOutOfShapeWithoutThrowing) {
    // One character over the longest id allowed.
    const std::string longId(ContentCatalog::kMaxInternalIdLength + 1, 'x');
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"entries\": ["},
        {"not an object", "[1, 2]"},
        {"entries not a list", R"({"entries": {"a": 1}})"},
        {"no address", R"({"entries":[{"type":"TextAsset"}]})"},
        {"address of the wrong type", R"({"entries":[{"address":5,"type":"TextAsset"}]})"},
        {"unknown type", R"({"entries":[{"address":"a","type":"Script"}]})"},
        {"id over the cap", R"({"entries":[{"address":"a","type":"TextAsset","id":")" + longId + "\"}]}"},
        {"unknown bundle", R"({"entries":[{"address":"a","type":"TextAsset","bundles":["zz"]}]})"},
        {"bundle out of the folder", Bundle("../x.zip")},
        {"bundle at an absolute path", Bundle("/etc/x.zip")},
        {"bundle with a drive", Bundle("C:x.zip")},
        {"bundle over plain http", Bundle("http://cdn.example/x.zip")},
        {"bundle over another scheme", Bundle("file:///etc/passwd")},
        {"remote bundle without its hash", Bundle("https://cdn.example/x.zip", ",\"size\":10")},
        {"hash that is not SHA-256", Bundle("x.zip", ",\"hash\":\"abc\"")},
        {"negative size", Bundle("x.zip", ",\"size\":-1")},
    };
    for (auto& c : cases) {
        auto parsed = ContentCatalog::Parse(c.text, "https://cdn.example/catalog.json");
        EXPECT_FALSE(parsed) << c.what;
        // A refusal must also come with a message.
        EXPECT_FALSE(parsed.error().empty()) << c.what;
    }
    // Plain http is refused for the other host in the table but accepted for the loopback address.
    auto loopback = ContentCatalog::Parse(Bundle("http://127.0.0.1:8790/x.zip"), "x");
    EXPECT_TRUE(loopback) << loopback.error();
}

}  // namespace
