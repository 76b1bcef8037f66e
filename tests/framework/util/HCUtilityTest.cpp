/*
 * Checks a set of independent static helpers: size texts, e-mail and password rules, hashes,
 * template copies, object trees and folder creation. The first three tests run tables of inputs
 * against expected results. Only the tree test needs a harness, since destroying children takes a
 * frame step, and only the last test writes to disk.
 */
#include "framework/util/HCUtility.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

using namespace HALCY::Common;
using platform::SceneObject;

namespace {

TEST(HCUtility, SizesReadAsBytesKilobytesAndMegabytes) {
    // The unit changes above a limit, not at it, so 1024 still reads as bytes, while 1536 / 1024
    // gives 1.5KB. The unit is chosen before rounding: 1048575 is one byte short of a megabyte and
    // rounds to 1024.0KB.
    struct Case {
        int64_t size;
        const char* text;
    } cases[] = {{0, "0B"}, {1024, "1024B"}, {1536, "1.5KB"}, {1048575, "1024.0KB"}, {3 * 1048576, "3.0MB"}};
    for (const Case& c : cases) EXPECT_EQ(HCUtility::ConvertSizeToString(c.size), c.text) << c.size;
}

TEST(HCUtility, EmailNeedsOneAtSignAndADottedDomain) {
    // The domain needs a dot with something after it, so "example." fails, while a dot in first
    // place is accepted.
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {{"player@example.com", true}, {"a@b.co.jp", true},        {"example.com", false},
                 {"a@b@example.com", false},   {"player@example.", false}, {"player@", false},
                 {"player@com", false},        {"player@.com", true}};
    for (const Case& c : cases) EXPECT_EQ(HCUtility::IsValidEmail(c.address), c.valid) << c.address;
}

TEST(HCUtility, PasswordRules) {
    // Each refused password breaks one rule: seven characters, no digit, no lower-case letter, a
    // space, no special character. The last entry has 25 characters and passes, as the upper limit
    // of 20 is applied by IsValidPasswordSize and the input filter instead.
    struct Case {
        const char* password;
        bool valid;
    } cases[] = {{"abc123!x", true},
                 {"abc12!x", false},
                 {"abcdefg!", false},
                 {"12345678!", false},
                 {"abc 123!x", false},
                 {"abc123xyz", false},
                 {"Abc123_longer_than_twenty", true}};
    for (const Case& c : cases) EXPECT_EQ(HCUtility::IsValidPassword(c.password), c.valid) << c.password;
    EXPECT_TRUE(HCUtility::IsValidPasswordSize("12345678"));
    EXPECT_FALSE(HCUtility::IsValidPasswordSize(std::string(21, 'a')));
    EXPECT_FALSE(HCUtility::IsValidPasswordeIncludeLowerCase("ABC1"));
    EXPECT_TRUE(HCUtility::IsValidPasswordeIncludeNumber("ab1"));
    EXPECT_TRUE(HCUtility::IsValidPasswordeIncludeSpecialChars("ab\\"));
    EXPECT_FALSE(HCUtility::IsValidPasswordeIncludeSpecialChars(""));
    // The input filter returns the typed character to accept it and '\0' to refuse it, either
    // because the character is not allowed or because the text already has 20.
    EXPECT_EQ(HCUtility::OnValidatePasswordInput("abc", 3, '#'), '#');
    EXPECT_EQ(HCUtility::OnValidatePasswordInput("abc", 3, '`'), '\0');
    EXPECT_EQ(HCUtility::OnValidatePasswordInput(std::string(20, 'a'), 20, 'b'), '\0');
}

TEST(HCUtility, HashesAndByteTexts) {
    EXPECT_EQ(HCUtility::ComputeSha256HashString("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HCUtility::ComputeSha256HashByte("abc").size(), 32u);
    // Bytes are joined in decimal without padding or separators, so the text cannot be turned
    // back: {12, 32, 55} would read the same.
    EXPECT_EQ(HCUtility::MakeByteString({1, 23, 255}), "123255");
    EXPECT_EQ(HCUtility::ByteToString(HCUtility::StringToByte("ゼリー")), "ゼリー");
}

TEST(HCUtility, TemplatesAndTrees) {
    testing_support::Harness h;
    platform::Resources::RegisterTemplate("UI/Prefab/Probe", [] {
        auto t = SceneObject::CreateTemplate("Probe");
        t->localPosition = {5, 5, 0};
        // Two objects share the name "Hand" at different depths, so the results below reveal the
        // order of the search.
        t->CreateChild("Arm")->CreateChild("Hand");
        t->CreateChild("Hand");
        return t;
    });
    EXPECT_EQ(HCUtility::InitPrefab("UI/Prefab/Missing"), nullptr);
    SceneObject* copy = HCUtility::InitPrefab("UI/Prefab/Probe");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    // The template sits at 5, but InitPrefab puts the copy at the origin.
    EXPECT_EQ(copy->localPosition.x, 0);
    EXPECT_EQ(HCUtility::FindObjectFromName(copy, "Hand"), copy->Find("Arm/Hand")) << "depth first";
    std::map<std::string, SceneObject*> byName;
    HCUtility::recordingChildObject(copy, byName);
    // There are three descendants but two names, and the root is not recorded. The first "Hand"
    // met keeps its entry.
    EXPECT_EQ(byName.size(), 2u);
    EXPECT_EQ(byName["Hand"], copy->Find("Arm/Hand"));
    HCUtility::SetLayerChildObject(copy, 5);
    // A grandchild is checked, to show that the layer reaches below the direct children.
    EXPECT_EQ(copy->Find("Arm/Hand")->layer, 5);
    HCUtility::DestroyAllChild(copy);
    h.Step();
    EXPECT_EQ(copy->childCount(), 0u);
}

TEST(HCUtility, EnsureDirectoryExistsMakesTheFolderPart) {
    testing_support::TempFolder dir;
    std::string file = (dir / "a/b/file.bin").string();
    // The last part of the path counts as the file name. The path comes back unchanged, so the
    // call can be used in place of the path itself.
    EXPECT_EQ(HCUtility::EnsureDirectoryExists(file), file);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b"));
    // A plain file stands where a folder is needed, so creation fails, and this is reported as an
    // empty string.
    testing_support::WriteFile(dir / "blocker", "x");
    EXPECT_EQ(HCUtility::EnsureDirectoryExists((dir / "blocker/sub/file").string()), "");
}

}  // namespace
