// The build settings asset: what the tooling reads, and never a secret.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/boot/BuildSettings.h"
#include "platform/core/Resources.h"
#include "tests/support/Harness.h"

namespace {

TEST(BuildSettings, TheShippedAssetLoadsAndCarriesNoSecret) {
    testing_support::Harness harness;
    BuildSettings* settings = BuildSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->_ANDROID_REAL.BUNDLE_ID, "org.jellybox.Jellybox");
    EXPECT_GT(settings->_ANDROID_REAL.BUNDLE_VERSION_CODE, 0);
    EXPECT_EQ(settings->_iOS_RC.METHOD, "app-store");
    for (const auto* a : {&settings->_ANDROID_ALPHA, &settings->_ANDROID_BETA, &settings->_ANDROID_RC,
                          &settings->_ANDROID_REAL}) {
        EXPECT_TRUE(a->KEY_STORE_PASS.empty());
        EXPECT_TRUE(a->KEY_ALIAS_PASS.empty());
    }
    // Searches the raw text, since a secret field with an empty value would pass the checks above.
    // "PASS" covers both the key store and the key alias field.
    const std::string text = platform::Resources::LoadText(BuildSettings::SETTING_FILE_PATH).value_or("");
    for (const char* field : {"PASS", "TEAM_ID", "PROVISIONING_ID", "CERTIFICATED_ID"})
        EXPECT_EQ(text.find(field), std::string::npos) << field << " must come from the environment";
}

TEST(BuildSettings, AnAssetWithASecretOrBrokenJsonIsRefused) {
    testing_support::Harness harness;
    // One secret refuses the whole asset, the harmless BUNDLE_ID included.
    EXPECT_EQ(BuildSettings::Parse(R"({"_ANDROID_REAL": {"BUNDLE_ID": "x", "KEY_STORE_PASS": "hunter2"}})"),
              nullptr);
    EXPECT_EQ(BuildSettings::Parse(R"({"_iOS_BETA": {"TEAM_ID": "ABCDE12345"}})"), nullptr);
    EXPECT_EQ(BuildSettings::Parse("{broken"), nullptr);
    // The counterpart: missing fields alone don't refuse an asset, so the nulls above come from
    // the secrets and the broken JSON.
    EXPECT_NE(BuildSettings::Parse(R"({"_COMPANY_NAME": "Jellybox"})"), nullptr);
}

TEST(BuildSettings, TheToolingTakesSecretsFromTheEnvironment) {
    testing_support::Harness harness;
    // The variable name is JELLYBOX, the section and the field, in capitals and joined by
    // underscores: _iOS_RC.TEAM_ID is read from JELLYBOX_IOS_RC_TEAM_ID.
    setenv("JELLYBOX_ANDROID_REAL_KEY_STORE_PASS", "from-env", 1);
    setenv("JELLYBOX_IOS_RC_TEAM_ID", "TEAM42", 1);
    auto settings = BuildSettings::Parse("{}");
    ASSERT_NE(settings, nullptr);
    settings->FillSecretsFromEnvironment();
    EXPECT_EQ(settings->_ANDROID_REAL.KEY_STORE_PASS, "from-env");
    EXPECT_EQ(settings->_iOS_RC.TEAM_ID, "TEAM42");
    // A field whose variable is unset stays empty.
    EXPECT_TRUE(settings->_ANDROID_BETA.KEY_STORE_PASS.empty());
    // The environment belongs to the whole process, so the variables are removed or later tests
    // would see them.
    unsetenv("JELLYBOX_ANDROID_REAL_KEY_STORE_PASS");
    unsetenv("JELLYBOX_IOS_RC_TEAM_ID");
}

}  // namespace
