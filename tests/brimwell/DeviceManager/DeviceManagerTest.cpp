/*
 * Checks that the device identifier is read from PlayerPrefs when one is stored and is otherwise
 * made and written back there, and that Md5Sum returns lower-case hex. The identifier test keeps
 * its preferences in a temporary folder and clears DeviceManager's static values between its two
 * halves.
 */
#include "brimwell/DeviceManager/DeviceManager.h"

#include <gtest/gtest.h>

#include "brimwell/Encrypt/MD5Encrypt.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

using Brimwell::DeviceManager::DeviceManager;
using platform::PlayerPrefs;

namespace {

TEST(GameUniqueUserID, ReadsTheStoredIdentifierOrKeepsANewOne) {
    testing_support::Harness h;
    testing_support::TempFolder dir;
    PlayerPrefs::Open(dir.path().string());
    DeviceManager::ResetStaticValues();
    PlayerPrefs::SetString("UniqueUserID", "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(DeviceManager::UniqueUserID(), "0123456789ABCDEF0123456789ABCDEF");

    PlayerPrefs::DeleteKey("UniqueUserID");
    // Without this reset the identifier could be answered from the static values, not from the
    // emptied preferences.
    DeviceManager::ResetStaticValues();
    const std::string made = DeviceManager::UniqueUserID();
    EXPECT_EQ(made.size(), 32u);
    EXPECT_EQ(PlayerPrefs::GetString("UniqueUserID"), made);
    PlayerPrefs::Close();
    DeviceManager::ResetStaticValues();
}

TEST(GameMd5Sum, IsLowerCaseHex) {
    // This digest has the bytes 00, 04 and 09, so a conversion that dropped leading zeros would
    // fail here too.
    EXPECT_EQ(Brimwell::Encrypt::MD5Encrypt::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
