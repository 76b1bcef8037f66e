// The desktop page view: the browser opens on a tap of its control only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/ui/WebView.h"
#include "tests/platform/ui/UIFixture.h"

using namespace platform;

namespace {

// Keeps both sides of a tap apart: `events` holds what the views report through their callbacks,
// `opened` what is asked of the browser, so a test can show that one happened without the other.
class WebViewTest : public ::testing::Test, public UIFixture {
protected:
    std::vector<std::string> events;
    std::vector<std::string> opened;
    bool browserTakes = true;

    void SetUp() override {
        Device::OverrideURLOpener([this](const std::string& url) {
            opened.push_back(url);
            // The answer stands for whether the browser took the address. The address is recorded
            // before it, so a refused one still counts in `opened`.
            return browserTakes;
        });
    }

    // A view over the given screen rectangle (centre, size), loaded with `url` and shown.
    WebView* AddView(Canvas* canvas, Vec2 centre, Vec2 size, const std::string& url,
                     const std::string& name) {
        WebView* view = AddBox(&canvas->owner(), name, centre, size)->owner().AddComponent<WebView>();
        // Each callback copies `name` and the pointer `what`, because the view calls it after this
        // function has returned. The pointer stays good since it is given string literals only.
        auto record = [this, name](const char* what) {
            return
                [this, name, what](const std::string& u) { events.push_back(name + " " + what + " " + u); };
        };
        view->Init(
            {record("error"), record("http-error"), record("started"), record("loaded"), record("hooked")});
        // Margins are distances from the screen edges, while `centre` counts upwards from the
        // bottom, so only the top one is taken from 1334. A centre of {375, 667} with size {700,
        // 900} gives left 25, top 217, right 25 and bottom 217.
        view->SetMargins(
            static_cast<int>(centre.x - size.x / 2), static_cast<int>(1334 - centre.y - size.y / 2),
            static_cast<int>(750 - centre.x - size.x / 2), static_cast<int>(centre.y - size.y / 2));
        view->SetVisibility(true);
        view->LoadURL(url);
        return view;
    }
    static Vec2 ControlOf(WebView* view) {
        return view->owner()
            .Find("WebViewPage/OpenPage")
            ->GetComponent<RectTransform>()
            ->screenRect()
            .center();
    }
};

TEST_F(WebViewTest, OnlyATapOnTheControlOpensThePageAndTheEventsFollowTheBrowser) {
    Canvas* canvas = AddCanvas();
    WebView* view = AddView(canvas, {375, 667}, {700, 900}, "https://jellybox.example/terms", "terms");
    view->Reload();
    view->SetVisibility(false);
    view->SetVisibility(true);
    harness.Step(30);
    EXPECT_TRUE(opened.empty()) << "loading, reloading or showing the view opens nothing";
    EXPECT_TRUE(events.empty());

    harness.Tap(ControlOf(view));
    // From here the browser refuses, so the second tap must end in "error" where the first ended
    // in "loaded", both after a "started".
    browserTakes = false;
    harness.Tap(ControlOf(view));
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://jellybox.example/terms", "https://jellybox.example/terms"}));
    EXPECT_EQ(events, (std::vector<std::string>{"terms started https://jellybox.example/terms",
                                                "terms loaded https://jellybox.example/terms",
                                                "terms started https://jellybox.example/terms",
                                                "terms error https://jellybox.example/terms"}));

    // A hidden view takes no taps; a refused scheme never reaches the browser.
    events.clear();
    view->SetVisibility(false);
    harness.Tap({375, 667});
    view->SetVisibility(true);
    view->LoadURL("file:///etc/passwd");
    harness.Tap(ControlOf(view));
    // Still the two addresses from the first part: neither the tap on the hidden view nor the file
    // address added one.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"terms started file:///etc/passwd",
                                                "terms error file:///etc/passwd"}));
}

TEST_F(WebViewTest, OneTapNeverOpensTwoPagesAndAHookedAddressIsHandedOut) {
    Canvas* canvas = AddCanvas();
    WebView* terms = AddView(canvas, {375, 900}, {600, 400}, "https://jellybox.example/terms", "terms");
    WebView* privacy = AddView(canvas, {375, 400}, {600, 400}, "https://jellybox.example/privacy", "privacy");
    // Both controls taken in the same frame: one page opens.
    harness.Step();
    // Called directly rather than by taps, with no step between, so that both requests fall in one
    // frame. The first one wins and the later one is dropped.
    terms->OpenPage();
    privacy->OpenPage();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://jellybox.example/terms"}));
    // Ends that frame, so the tap below is not held back by the page opened above.
    harness.Step();

    events.clear();
    // The third pattern is the hook, and ".*" matches any address. A match replaces the started
    // and loaded events with a single "hooked".
    privacy->SetURLPattern("", "", ".*");
    harness.Tap(ControlOf(privacy));
    EXPECT_EQ(events, (std::vector<std::string>{"privacy hooked https://jellybox.example/privacy"}));
    EXPECT_EQ(opened.size(), 1u) << "a hooked address is the host's to open";
}

TEST_F(WebViewTest, MarginsClampAtZeroAndPlaceTheCard) {
    Canvas* canvas = AddCanvas();
    WebView* view = AddView(canvas, {375, 667}, {750, 1334}, "https://jellybox.example/", "full");
    view->SetMargins(-20, -1, 0, -300);
    EXPECT_EQ(view->margins().left, 0);
    EXPECT_EQ(view->margins().top, 0);
    EXPECT_EQ(view->margins().bottom, 0);
    view->SetMargins(100, 200, 50, 300);
    // The arguments run left, top, right, bottom. The rectangle's origin is its lower-left corner,
    // so y equals the bottom margin of 300; the card is 600 wide and 834 high.
    const Rect card = view->owner().Find("WebViewPage")->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(card.x, 100, 0.5f);
    EXPECT_NEAR(card.y, 300, 0.5f);
    EXPECT_NEAR(card.width, 750 - 100 - 50, 0.5f);
    EXPECT_NEAR(card.height, 1334 - 200 - 300, 0.5f);
}

}  // namespace
