/*
 * Checks what a tap on a link in a terms text does, first in the real consent terms and then on
 * small cards built for one link each. FindLink scans the visible area for a point over the link,
 * and the tap goes to that point, so a link has to be laid out and in view before it can be
 * tested. Results are read from the open viewer, the log and the last address handed to the
 * device.
 */
#include "game/gdpr/RichTextOpenHyperlinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/localization/HCLocalizationTextBase.h"
#include "game/panels/TermsUI.h"
#include "platform/core/Debug.h"
#include "platform/device/Device.h"
#include "platform/ui/ScrollRect.h"
#include "tests/game/gdpr/ConsentFixture.h"

using namespace consent_testing;
using TillowPackage::GDPR::TermsUI;

namespace {

using TermsLinks = ConsentFixture;

// Reads the text drawn on the title's object, and so the string the player sees after
// localization.
std::string TitleOf(TermsUI* viewer) {
    return viewer->titleText->gameObject()->GetComponent<platform::Text>()->text();
}

TEST_F(TermsLinks, ThePrivacyLinkOfTheConsentTermsOpensThePrivacyViewerAndBackClosesOnlyIt) {
    StartFlow();
    EnterBirthDate(2000, 5, 17);
    auto* consent = Open<GDPRTerms>();
    ASSERT_NE(consent, nullptr);
    // Position 0 is the bottom of the scroll. FindLink looks only inside the visible rectangle, so
    // the last paragraph has to be brought into view.
    consent->termsOfUseScroll->SetNormalizedPosition({0, 0});  // the link is in the last paragraph
    h->Step(2);
    auto at = FindLink(consent->termsOfUseScroll->gameObject(), "gosomewhere://PrivacyPolicy");
    ASSERT_TRUE(at) << "no privacy link in view";
    h->Tap(*at);
    h->Step(2);

    TermsUI* viewer = Open<TermsUI>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(TitleOf(viewer), "Privacy Policy");
    EXPECT_TRUE(viewer->AutoClose && viewer->AutoDestroy);
    EXPECT_EQ(viewer->gameObject()->parent(),
              consent->gameObject()->GetComponentInParent<platform::Canvas>()->gameObject())
        << "under the layer the link was tapped on";
    auto texts = viewer->contentScroll->content->gameObject()->GetComponentsInChildren<platform::Text>();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.front()->text().find("Privacy Policy"), std::string::npos);

    // The viewer lies over the consent, and one press of back must take away only the upper of the
    // two, without quitting or completing the flow.
    h->PressBack();
    h->Step(2);
    EXPECT_EQ(Open<TermsUI>(), nullptr);
    EXPECT_EQ(Open<GDPRTerms>(), consent) << "the consent stays open";
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(h->engine().quitRequested());
}

// Each link a terms text may carry, tapped on a card of the consent's layer.
TEST_F(TermsLinks, EachKindOfLinkOpensWhatItNames) {
    struct Case {
        const char* id;
        bool opensPrivacy;
        const char* address;  // what the device is asked to open; empty: nothing
    };
    // The privacy link still opens with a semicolon and more text after its name, but a longer
    // name that merely begins the same way opens nothing. Mail links lose their two slashes on the
    // way to the device, and other addresses go through unchanged, even without a scheme.
    const Case cases[] = {
        {"gosomewhere://PrivacyPolicy;from=terms", true, ""},
        {"gosomewhere://TermsOfUse", false, ""},
        {"gosomewhere://PrivacyPolicyDraft", false, ""},
        {"gosomewhere://", false, ""},
        {"mailto://support@jellybox.example", false, "mailto:support@jellybox.example"},
        {"https://jellybox.example/help", false, "https://jellybox.example/help"},
        {"jellybox.example/help", false, "jellybox.example/help"},
    };
    platform::Canvas* layer = HALCY::Common::HCUIManager::Instance()->GetCanvas("UI");
    ASSERT_NE(layer, nullptr);
    std::vector<std::string> log;
    platform::Debug::AddMessageListener(
        [&](const std::string& m, const std::string&, platform::LogType) { log.push_back(m); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* card = platform::RectTransform::Create(layer->gameObject(), "Card");
        card->sizeDelta = {600, 200};
        auto* text = card->gameObject()->AddComponent<platform::Text>();
        // Large letters on a 600 by 200 card give FindLink, which tries a point every 6 pixels,
        // plenty to hit.
        text->fontSize = 40;
        text->supportRichText = true;
        text->SetText(std::string("<link=\"") + c.id + "\">Read this</link>");
        card->gameObject()->AddComponent<TillowPackage::GDPR::RichTextOpenHyperlinks>();
        h->Step();
        auto at = FindLink(card->gameObject(), c.id);
        ASSERT_TRUE(at);
        // Puts a known address in place first. When a link should open nothing, this one must
        // still be the last, and an address left from the case before cannot be mistaken for a
        // result.
        platform::Device::OpenURL("https://before.example");
        log.clear();
        h->Tap(*at);
        h->Step(2);

        // Exactly one line for each tap, so a click that was handled twice would show here.
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("OnPointerClick = ") + c.id), 1);
        EXPECT_EQ(platform::Device::lastOpenedURL(), *c.address ? c.address : "https://before.example");
        TermsUI* viewer = Open<TermsUI>();
        EXPECT_EQ(viewer != nullptr, c.opensPrivacy);
        if (viewer) {
            EXPECT_EQ(TitleOf(viewer), "Privacy Policy");
            h->PressBack();
            h->Step(2);
            EXPECT_EQ(Open<TermsUI>(), nullptr);
        }
        // Removed at once, so that the next card is not laid over this one and taps reach the
        // right link.
        platform::DestroyImmediate(card->gameObject());
    }
}

}  // namespace
