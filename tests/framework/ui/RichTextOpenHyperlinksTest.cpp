/*
 * Checks how a link id in rich text becomes the address given to the device, first through the
 * mapping alone and then through simulated taps on a laid-out text. The tap test reads its result
 * from the device's record of the last opened address, so that record has to be set apart between
 * the two taps.
 */
#include "framework/ui/RichTextOpenHyperlinks.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Harness.h"

using namespace HALCY::Common;

namespace {

TEST(RichTextLinks, SchemesDecideWhatOpens) {
    struct Case {
        const char* id;
        const char* address;
    } cases[] = {{"mailto://support@jellybox.example", "mailto:support@jellybox.example"},
                 {"https://example.com/terms", "https://example.com/terms"},
                 {"terms", "terms"}};
    for (const Case& c : cases) EXPECT_EQ(RichTextOpenHyperlinks::AddressOf(c.id), c.address);
}

TEST(RichTextLinks, ATapOnALinkOpensItAndATapBesideItDoesNothing) {
    testing_support::Harness h;
    platform::SceneObject* canvas = h.scene().CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::CanvasScaler>();
    auto* rt = platform::RectTransform::Create(canvas, "Terms");
    rt->sizeDelta = {700, 400};
    auto* text = rt->gameObject()->AddComponent<platform::Text>();
    text->fontSize = 40;
    text->alignment = platform::TextAnchor::UpperLeft;
    text->SetText("<link=\"mailto://support@jellybox.example\">Mail us</link>\n\n\nno link here");
    rt->gameObject()->AddComponent<RichTextOpenHyperlinks>();
    h.Step();
    platform::Rect r = rt->screenRect();
    // The text starts at the upper left and screen y grows upwards, so 20 pixels in from the top
    // left corner hits the link line.
    h.Tap({r.x + 20, r.y + r.height - 20});
    EXPECT_EQ(platform::Device::lastOpenedURL(), "mailto:support@jellybox.example");
    // Overwrites the record, since otherwise an ignored second tap would look the same as one that
    // opened the link again.
    platform::Device::OpenURL("https://reset.example");
    h.Tap({r.x + 20, r.y + 20});
    EXPECT_EQ(platform::Device::lastOpenedURL(), "https://reset.example");
}

}  // namespace
