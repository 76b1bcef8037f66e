/*
 * Checks that typed preferences survive a round trip through the store, in the clear and
 * enciphered, and that unreadable ones give the caller's default. Enciphering covers the key as
 * well as the value, so the tests reach such entries through HCAES128::Encrypt of the name. That
 * works only because the same text enciphers to the same result each time.
 */
#include "framework/util/HCPlayerPrefUtility.h"

#include <gtest/gtest.h>

#include "framework/util/HCAES128.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/TempFolder.h"

using namespace HALCY::Common;
using platform::PlayerPrefs;

namespace {

class StoredValues : public ::testing::Test {
protected:
    // The store opens after dir exists and closes before dir is destroyed, because members outlive
    // the destructor's body.
    StoredValues() { PlayerPrefs::Open(dir.path().string()); }
    ~StoredValues() override { PlayerPrefs::Close(); }
    testing_support::TempFolder dir;
};

TEST_F(StoredValues, TypedValuesRoundTripInTheClearAndEnciphered) {
    for (bool enc : {false, true}) {
        HCPlayerPrefUtility::SetData("int", 42, enc);
        HCPlayerPrefUtility::SetData("float", 2.5f, enc);
        HCPlayerPrefUtility::SetData("bool", true, enc);
        HCPlayerPrefUtility::SetData("string", std::string("ゼリー \"quoted\""), enc);
        EXPECT_EQ(HCPlayerPrefUtility::GetData("int", 0, enc), 42);
        EXPECT_EQ(HCPlayerPrefUtility::GetData("float", 0.0f, enc), 2.5f);
        EXPECT_EQ(HCPlayerPrefUtility::GetData("bool", false, enc), true);
        EXPECT_EQ(HCPlayerPrefUtility::GetData("string", std::string(), enc), "ゼリー \"quoted\"");
        EXPECT_EQ(HCPlayerPrefUtility::GetData("missing", 7, enc), 7);
    }
    // Both passes used the same names, yet the clear "42" is still there after the enciphered
    // pass, which wrote under another key.
    EXPECT_EQ(PlayerPrefs::GetString("int"), "42") << "JSON text in the clear";
    EXPECT_TRUE(PlayerPrefs::HasKey(HCAES128::Encrypt("int")));
}

TEST_F(StoredValues, EncipheredKeysAreOnlyFoundEnciphered) {
    HCPlayerPrefUtility::SetData("secret", 1, true);
    EXPECT_TRUE(HCPlayerPrefUtility::HasKey("secret", true));
    EXPECT_FALSE(HCPlayerPrefUtility::HasKey("secret", false));
    HCPlayerPrefUtility::DeleteKey("secret", true);
    EXPECT_FALSE(HCPlayerPrefUtility::HasKey("secret", true));
}

TEST_F(StoredValues, DamagedValuesReadAsTheDefault) {
    // The cases are written straight to the store under the enciphered key, going round SetData,
    // so that each one fails at a different stage of reading.
    const std::string key = HCAES128::Encrypt("name");
    struct Case {
        const char* what;
        std::string stored;
    } cases[] = {{"not Base64", "%%%"},
                 {"another key's cipher", "AAAAAAAAAAAAAAAAAAAAAA=="},
                 {"deciphers to broken JSON", HCAES128::Encrypt("{\"unclosed")},
                 {"deciphers to the wrong type", HCAES128::Encrypt("[1,2]")}};
    for (const Case& c : cases) {
        PlayerPrefs::SetString(key, c.stored);
        EXPECT_EQ(HCPlayerPrefUtility::GetData("name", std::string("default"), true), "default") << c.what;
    }
    PlayerPrefs::SetString("plain", "not json");
    EXPECT_EQ(HCPlayerPrefUtility::GetData("plain", 3), 3);
}

}  // namespace
