/*
 * Tests a user id kept in the preference store, an MD5 digest in hex, and a text cipher that takes
 * its password from the environment. The id is cached in static state after the first read, so a
 * restart is played by closing and reopening the store and resetting that state. The open store,
 * the cached id and the environment variable belong to the whole process, so what one test leaves
 * behind could reach the next.
 */
#include <gtest/gtest.h>

#include "framework/util/DeviceManager.h"
#include "framework/util/HCAES128.h"
#include "framework/util/MD5Encrypt.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

using namespace HALCY::Common;
using platform::PlayerPrefs;

namespace {

TEST(UniqueUserID, IsMadeOnceAndReadBackAfterARestart) {
    testing_support::Harness h;
    testing_support::TempFolder dir;
    PlayerPrefs::Open(dir.path().string());
    DeviceManager::ResetStaticValues();
    const std::string id = DeviceManager::UniqueUserID();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(PlayerPrefs::GetString("UniqueUserID"), id);

    PlayerPrefs::SetString("UniqueUserID", "changed behind its back");
    EXPECT_EQ(DeviceManager::UniqueUserID(), id) << "a second read in the run does not touch the store";

    // Puts the real id back before closing, or the restart below would read the changed text.
    PlayerPrefs::SetString("UniqueUserID", id);
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.path().string());
    DeviceManager::ResetStaticValues();
    EXPECT_EQ(DeviceManager::UniqueUserID(), id) << "a restart reads the stored one";
    EXPECT_FALSE(DeviceManager::NotSupportVibration());
    PlayerPrefs::Close();
    DeviceManager::ResetStaticValues();
}

// What a run read is forgotten when its engine ends: the next one reads its own store.
TEST(UniqueUserID, TheNextEngineReadsItsOwnStore) {
    testing_support::TempFolder first, second;
    std::string made;
    {
        // This harness must end before the next one begins: the test never resets the static
        // values itself, so only the end of the engine can drop the cached id.
        testing_support::Harness h;
        PlayerPrefs::Open(first.path().string());
        made = DeviceManager::UniqueUserID();
    }
    testing_support::Harness h;
    PlayerPrefs::Open(second.path().string());
    const std::string stored = "0123456789ABCDEF0123456789ABCDEF";
    // If both ids were equal, the last check would pass even with a stale cache.
    ASSERT_NE(made, stored);
    PlayerPrefs::SetString(DeviceManager::UniqueUserIDKey, stored);
    EXPECT_EQ(DeviceManager::UniqueUserID(), stored);
}

TEST(Md5Sum, IsLowerCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(MD5Encrypt::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5Encrypt::Md5Sum("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(HCAES128, RoundTripsAnyTextAndRefusesWhatItDidNotMake) {
    for (const std::string& s :
         std::vector<std::string>{"", "UniqueUserID", "ゼリーの箱 🍮", std::string(100, 'x')}) {
        std::string cipher = HCAES128::Encrypt(s);
        ASSERT_FALSE(cipher.empty());
        EXPECT_EQ(HCAES128::Decrypt(cipher), s);
    }
    EXPECT_EQ(HCAES128::Encrypt("key"), HCAES128::Encrypt("key"))
        << "deterministic: stored keys are found again";
    EXPECT_EQ(HCAES128::Decrypt("not base64!"), std::nullopt);
    // Unlike the text above this is well-formed base64, so the refusal has to come after the text
    // is decoded.
    EXPECT_EQ(HCAES128::Decrypt("AAAAAAAAAAAAAAAAAAAAAA=="), std::nullopt);
}

TEST(HCAES128, WithoutTheSettingNothingIsEnciphered) {
    // A password of this length is not accepted, and a change to the variable takes effect only
    // with the Reload that follows.
    setenv("JELLYBOX_CIPHER_PASSWORD", "short", 1);
    HCAES128::Reload();
    EXPECT_EQ(HCAES128::Encrypt("text"), "");
    EXPECT_EQ(HCAES128::Decrypt(""), std::nullopt);
    unsetenv("JELLYBOX_CIPHER_PASSWORD");
    // With the variable gone, rather than holding a bad value, enciphering works again, also for
    // later tests.
    HCAES128::Reload();
    EXPECT_FALSE(HCAES128::Encrypt("text").empty());
}

}  // namespace
