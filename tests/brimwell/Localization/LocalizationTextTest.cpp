/*
 * Checks the components that put localized strings into a Text element. A label is built inactive,
 * given its string number and other fields, and then activated, which looks the string up and
 * shows it. While enabled, with automatic localization on, it listens to the manager's
 * OnChangeLanguageType and changes its text and font with the language. The framework's component
 * follows HCLocalizationManager, which is separate from the game's manager.
 */
#include "brimwell/Localization/LocalizationTextBase.h"

#include <gtest/gtest.h>

#include "brimwell/Localization/LocalizationManager.h"
#include "framework/localization/HCLocalizationTextBase.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"

using namespace platform;
using Brimwell::Localization::LocalizationManager;
using Brimwell::Localization::LocalizationText;
using Brimwell::Localization::RichLocalizationText;

namespace {

class LocalizedTexts : public ::testing::Test {
protected:
    LocalizedTexts() {
        Device::OverrideSystemLanguage(SystemLanguage::English);
        assets.Write("json/Table.json", R"({"StringList": [
            {"String_id": 1, "kr": "하나", "jp": "いち", "en": "one"},
            {"String_id": 2, "kr": "{0}-{1}", "jp": "{0}/{1}", "en": "{0} of {1}"}]})");
        LocalizationManager::Instance()->SetLanguage("en");
        LocalizationManager::Instance()->LoadStringAsset("json/Table");
    }
    ~LocalizedTexts() override { Device::OverrideSystemLanguage(std::nullopt); }

    // A text element with a localized text of id on it, made inactive so that fields can be set
    // before it first shows.
    template <class T = LocalizationText>
    T* Make(int id, SceneObject** holder = nullptr) {
        SceneObject* o = harness.scene().CreateObject("Label");
        o->SetActive(false);
        // A second call to Make moves this pointer to the new element, so later checks in that
        // test are about that one.
        text = o->AddComponent<Text>();
        auto* l = o->AddComponent<T>();
        l->StringNumber = id;
        if (holder) *holder = o;
        return l;
    }

    testing_support::TempAssets assets;
    testing_support::Harness harness;
    Text* text = nullptr;
};

TEST_F(LocalizedTexts, ShowsTheTextAndFollowsTheLanguageWhileEnabled) {
    SceneObject* o = nullptr;
    Make(1, &o);
    o->SetActive(true);
    EXPECT_EQ(text->text(), "one");
    LocalizationManager::Instance()->SetLanguage("jp");
    EXPECT_EQ(text->text(), "いち");

    o->SetActive(false);  // a disabled text keeps its text until it is enabled again
    LocalizationManager::Instance()->SetLanguage("en");
    EXPECT_EQ(text->text(), "いち");
    // The language does not change between here and the last check: enabling alone brings the text
    // up to date.
    o->SetActive(true);
    EXPECT_EQ(text->text(), "one");
}

TEST_F(LocalizedTexts, FormatArgumentsFillTheText) {
    SceneObject* o = nullptr;
    auto* l = Make(2, &o);
    // Length and list are set together, two values for the placeholders of string 2: "{0}/{1}"
    // with 3 and 5 gives "3/5".
    l->_stringParamLength = 2;
    l->_stringParam = {"3", "5"};
    LocalizationManager::Instance()->SetLanguage("jp");
    o->SetActive(true);
    EXPECT_EQ(text->text(), "3/5");

    struct Case {
        int idx;
        bool stored;
    };
    // The valid indexes here are 0 and 1. Index 2, one past the end, and -1 are refused: the
    // setter returns false, the getter an empty text, and the list does not grow.
    for (Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        EXPECT_EQ(l->SetStringParam(c.idx, "9"), c.stored) << c.idx;
        EXPECT_EQ(l->GetStringParam(c.idx), c.stored ? "9" : "") << c.idx;
    }
    EXPECT_EQ(l->_stringParam.size(), 2u);
    // The refresh formats again with the stored values, so both 9s show.
    l->RefreshText();
    EXPECT_EQ(text->text(), "9/9");
}

TEST_F(LocalizedTexts, AutoLocalizationOffStopsFollowing) {
    SceneObject* o = nullptr;
    auto* l = Make(1, &o);
    o->SetActive(true);
    l->SetAutoLocalization(false);
    LocalizationManager::Instance()->SetLanguage("jp");
    EXPECT_EQ(text->text(), "one");
    l->SetAutoLocalization(true);  // switching on refreshes at once
    EXPECT_EQ(text->text(), "いち");
    LocalizationManager::Instance()->SetLanguage("en");
    EXPECT_EQ(text->text(), "one");
    // One listener, the label itself: switching off and on must not leave a second subscription.
    EXPECT_EQ(LocalizationManager::Instance()->OnChangeLanguageType.size(), 1u);
    l->SetAutoLocalization(true);  // the same value changes nothing
    EXPECT_EQ(LocalizationManager::Instance()->OnChangeLanguageType.size(), 1u);
}

TEST_F(LocalizedTexts, AnEmptyFontSlotKeepsTheElementsOwnFont) {
    auto japanese = Font::Default();
    if (!japanese) GTEST_SKIP() << "no interface font on this machine";
    // Opened from the same face as the default font; the test compares font pointers, so it needs
    // no second typeface.
    auto own = Font::Open(japanese->face());
    SceneObject* o = nullptr;
    auto* l = Make(1, &o);
    text->font = own;
    l->_fonts[0] = japanese;  // Japanese slot filled, English empty
    o->SetActive(true);
    EXPECT_EQ(text->font, own);
    LocalizationManager::Instance()->SetLanguage("jp");
    EXPECT_EQ(text->font, japanese);
    // The Japanese font has replaced the element's own by now, so the component must have
    // remembered the original to put it back.
    LocalizationManager::Instance()->SetLanguage("en");
    EXPECT_EQ(text->font, own);
}

TEST_F(LocalizedTexts, TheRichKindTurnsMarkupOnAndTheFrameworkKindFollowsItsOwnManager) {
    SceneObject* o = nullptr;
    Make<RichLocalizationText>(1, &o);
    // Turned off first, so that the check shows the component turning it on.
    text->supportRichText = false;
    o->SetActive(true);
    EXPECT_TRUE(text->supportRichText);

    auto* framework = HALCY::Common::HCLocalizationManager::Instance();
    // The framework manager takes "ko" and reads the table's "kr" column, while the game's manager
    // is still on English.
    framework->SetLanguage("ko");
    framework->LoadStringAsset("json/Table");
    SceneObject* other = nullptr;
    Make<HALCY::Common::HCLocalizationText>(1, &other);
    other->SetActive(true);
    EXPECT_EQ(text->text(), "하나");
    LocalizationManager::Instance()->SetLanguage("jp");  // the game's manager is not its own
    EXPECT_EQ(text->text(), "하나");
    framework->SetLanguage("en");
    EXPECT_EQ(text->text(), "one");
}

}  // namespace
