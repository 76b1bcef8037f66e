// The page element: placed over its own screen rectangle, links go outside after the first load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimwell/WebView/BWWebView.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WebView.h"
#include "tests/support/Harness.h"

using namespace platform;

namespace {

// The callbacks set up in the constructor capture this and write into events and opened, so a Page
// has to stay at the address where it was built.
struct Page {
    testing_support::Harness harness{750, 1334};
    Canvas* canvas = nullptr;
    Brimwell::BWWebView* view = nullptr;
    std::vector<std::string> events, opened;

    // An element of the given size (canvas units) at the centre of a canvas of the given scale.
    explicit Page(Vec2 size, RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        Device::OverrideURLOpener([this](const std::string& url) {
            // Returning true reports the link as handled, so a test sees the address in opened and
            // no real browser is needed.
            opened.push_back(url);
            return true;
        });
        SceneObject* c = harness.scene().CreateObject("Canvas");
        canvas = c->AddComponent<Canvas>();
        canvas->renderMode = mode;
        // The reference resolution equals the 750 x 1334 harness screen, so a size in canvas units
        // is also a size in pixels, which the margin numbers below rely on.
        c->AddComponent<CanvasScaler>()->referenceResolution = {750, 1334};
        RectTransform* rt = RectTransform::Create(c, "Page");
        rt->SetSize(size);
        view = rt->owner().AddComponent<Brimwell::BWWebView>();
        view->SetURL("https://jellybox.example/terms");
        view->SetUICanvas(canvas);
        view->onStarted += [this] { events.push_back("started"); };
        view->onLoaded += [this] { events.push_back("loaded"); };
        view->onError += [this] { events.push_back("error"); };
    }
    WebView* native() { return view->owner().GetComponent<WebView>(); }
    void TapControl() {
        harness.Tap(
            view->owner().Find("WebViewPage/OpenPage")->GetComponent<RectTransform>()->screenRect().center());
    }
};

TEST(BWWebView, AnElementOverTheWholeScreenHasNoMargins) {
    // Both render modes have to give the same margins, although the canvas is set up differently
    // for each.
    for (RenderMode mode : {RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera}) {
        Page page({750, 1334}, mode);
        page.harness.Step();
        ASSERT_NE(page.native(), nullptr);
        const WebView::Margins m = page.native()->margins();
        EXPECT_EQ(m.left, 0);
        EXPECT_EQ(m.top, 0);
        EXPECT_EQ(m.right, 0);
        EXPECT_EQ(m.bottom, 0);
        EXPECT_TRUE(page.native()->visible());
        EXPECT_EQ(page.native()->url(), "https://jellybox.example/terms");
    }
}

TEST(BWWebView, MarginsFollowTheElementsScreenRectangle) {
    Page page({375, 667});  // half of each side, centred
    page.harness.Step();
    const WebView::Margins m = page.native()->margins();
    // The free width is 750 - 375 = 375, so each side gets 187.5, and a half rounds up to 188. The
    // height works the same way: (1334 - 667) / 2 = 333.5 becomes 334.
    EXPECT_EQ(m.left, 188);
    EXPECT_EQ(m.right, 188);
    EXPECT_EQ(m.top, 334);
    EXPECT_EQ(m.bottom, 334);
}

TEST(BWWebView, ReloadBeforeStartInitializesAndOpensNothing) {
    Page page({600, 800});
    // No frame has been stepped yet, so Reload itself has to create the native view.
    page.view->Reload();
    ASSERT_NE(page.native(), nullptr);
    EXPECT_TRUE(page.native()->hasNativeView());
    EXPECT_TRUE(page.opened.empty());
}

TEST(BWWebView, AfterTheFirstLoadFurtherNavigationsGoToTheOutsideBrowser) {
    Page page({600, 800});
    page.harness.Step();
    page.TapControl();
    EXPECT_EQ(page.events, (std::vector<std::string>{"started", "loaded"}));
    page.TapControl();
    EXPECT_EQ(page.events.size(), 2u) << "the second navigation is hooked, not loaded in the view";
    // One address for each of the two taps, while events still holds only the single started and
    // loaded pair.
    EXPECT_EQ(page.opened.size(), 2u);
    EXPECT_EQ(Device::lastOpenedURL(), "https://jellybox.example/terms");
}

}  // namespace
