/*
 * Checks how a terms text is chosen, cut and put on screen. The first test needs only the
 * splitting function, so it runs without a fixture; the second uses the consent fixture, because
 * the choice of file depends on the stored region and the current language. It then fills a
 * content object from a temporary asset and clears it again.
 */
#include "game/gdpr/TermsBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gdpr/RichTextOpenHyperlinks.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/gdpr/ConsentFixture.h"
#include "tests/support/TempAssets.h"

using TillowPackage::GDPR::GDPRFlowUI;
using TillowPackage::GDPR::TermsBase;
using TillowPackage::GDPR::TermsType;

namespace {

std::string Lines(int from, int to, const char* end = "\n") {
    std::string s;
    for (int i = from; i <= to; ++i) s += "line " + std::to_string(i) + end;
    return s;
}

TEST(TermsText, CutsIntoElementsOfAHundredLines) {
    struct Case {
        std::string text;
        std::vector<std::string> elements;
    };
    std::string hundred = Lines(1, 100);
    hundred.pop_back();  // the joined lines carry no last newline
    const std::string long2k(2000, 'x');
    const std::vector<Case> cases = {
        {"", {""}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one\ntwo"}},
        {Lines(1, 100), {hundred, ""}},
        {Lines(1, 101), {hundred, "line 101"}},
        // Long lines: an element closes before it would pass what one text may draw.
        {long2k + "\n" + long2k + "\n" + long2k, {long2k + "\n" + long2k, long2k}},
    };
    for (const Case& c : cases) EXPECT_EQ(TermsBase::SplitIntoElements(c.text), c.elements);
}

class TermsFiles : public consent_testing::ConsentFixture {};

TEST_F(TermsFiles, PathsFollowTheRegionAndLanguageAndElementsCarryLinks) {
    HALCY::Common::HCLocalizationManager::Instance()->SetLanguage("ja");
    bool useLink = false;
    GDPRFlowUI::SetIs_COPPA_GDPR_Country(true);
    // The language is Japanese, yet the English file is chosen: in a regulated region the region
    // decides and not the language.
    EXPECT_EQ(TermsBase::GetFilePath(TermsType::TermsOfUse, useLink), "Text Assets/TermsOfUse_en");
    EXPECT_TRUE(useLink);
    EXPECT_EQ(TermsBase::GetFilePath(TermsType::PrivacyPolicy, useLink), "Text Assets/PrivacyPolicy_GDPR");
    GDPRFlowUI::SetIs_COPPA_GDPR_Country(false);
    EXPECT_EQ(TermsBase::GetFilePath(TermsType::TermsOfUse, useLink), "Text Assets/TermsOfUse_jp");
    EXPECT_EQ(TermsBase::GetFilePath(TermsType::PrivacyPolicy, useLink), "Text Assets/PrivacyPolicy_jp");
    EXPECT_EQ(TermsBase::GetFilePath(TermsType::OpensourceLicense, useLink), "Text Assets/OpenSourceLicense");
    EXPECT_EQ(TermsBase::GetTitleStringNumber(TermsType::OpensourceLicense), 20118);
    // A type outside the named ones gives -1 and not some other title's number.
    EXPECT_EQ(TermsBase::GetTitleStringNumber(static_cast<TermsType>(9)), -1);

    testing_support::TempAssets assets;
    assets.Write("Text Assets/Sample.txt", Lines(1, 150));
    platform::SceneObject* content = h->scene().CreateObject("Content");
    auto* rt = content->AddComponent<platform::RectTransform>();
    platform::SceneObject* proto = platform::RectTransform::Create(content, "Text")->gameObject();
    proto->AddComponent<platform::Text>()->supportRichText = false;
    // The template stays hidden, so the copies have to be switched on one by one, as checked
    // below.
    proto->SetActive(false);

    TermsBase::AddTextToContent("Text Assets/Sample", rt, proto, true);
    // 150 lines make two elements, of 100 and 50 lines, which with the template gives three
    // children; index 2 is the second element.
    ASSERT_EQ(content->childCount(), 3u);
    platform::SceneObject* second = content->GetChild(2);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(second->GetComponent<platform::Text>()->text(),
              Lines(101, 150).substr(0, Lines(101, 150).size() - 1));
    // The template has rich text switched off, so this comes from the `true` passed above.
    EXPECT_TRUE(second->GetComponent<platform::Text>()->supportRichText);
    EXPECT_NE(second->GetComponent<TillowPackage::GDPR::RichTextOpenHyperlinks>(), nullptr) << "links open";

    TermsBase::ClearContent(rt);
    // Cleared children are gone only after a step, so the count is taken after it.
    h->Step();
    EXPECT_EQ(content->childCount(), 1u) << "only the hidden template stays";
    // A missing asset adds no element at all, not even an empty one.
    TermsBase::AddTextToContent("Text Assets/Missing", rt, proto, true);
    EXPECT_EQ(content->childCount(), 1u);
}

}  // namespace
