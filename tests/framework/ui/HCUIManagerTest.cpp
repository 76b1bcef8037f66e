/*
 * Checks how the UI manager stacks popups on its layers. Showing a popup puts it on the layer
 * named by its tag and records it by layer, by group and by unique tag; a full-screen one also
 * hides what lies below it and gives that back when it closes or loses its place in the history.
 * Closing is deferred: the object and its entries go at the end of the frame, so the tests step
 * the harness between closing and checking. Further tests cover screen fitting, the back key and
 * loading through the address hook.
 */
#include "framework/ui/HCUIManager.h"

#include <gtest/gtest.h>

#include "framework/HCInputManager.h"
#include "framework/ui/HCUIHooks.h"
#include "framework/util/IHCSafeArea.h"
#include "platform/device/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "tests/framework/ui/PopupStackFixture.h"

using namespace HALCY::Common;
using platform::SceneObject;

namespace {

using PopupStack = testing_support::PopupStackFixture;

TEST_F(PopupStack, LayersSortBottomFirstUnderCanvasRoot) {
    SceneObject* root = ui->gameObject()->Find("CanvasRoot");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 3u);
    // The sorting order rises from the bottom layer to the top one, starting at 0.
    EXPECT_EQ(ui->GetCanvas("UI")->sortingOrder, 0);
    EXPECT_EQ(ui->GetCanvas("CommonPopup")->sortingOrder, 1);
    EXPECT_EQ(ui->GetCanvas("System")->sortingOrder, 2);
    EXPECT_EQ(ui->GetCanvas("System")->gameObject()->name, "System");
    // An unknown tag is answered with null and a count of 0.
    EXPECT_EQ(ui->GetCanvas("Nowhere"), nullptr);
    EXPECT_EQ(ui->GetCanvasChildCount("Nowhere"), 0);
    ui->InitUIManager();  // a second set-up adds no layers
    EXPECT_EQ(root->childCount(), 3u);
}

TEST_F(PopupStack, FullScreenHidesDownToTheFirstFullScreenAndShowsThemBackBottomFirst) {
    HCUIPopup* below = Open("Below", "UI");
    HCUIPopup* a = Open("A", "CommonPopup", true);
    HCUIPopup* b = Open("B", "CommonPopup");
    HCUIPopup* above = Open("Above", "System");
    EXPECT_FALSE(Shown(below)) << "A is full-screen and hides what is below it";
    // C hides B and A and stops there, because A is full-screen and has already hidden Below.
    HCUIPopup* c = Open("C", "CommonPopup", true);
    EXPECT_FALSE(Shown(a));
    EXPECT_FALSE(Shown(b));
    EXPECT_TRUE(Shown(above)) << "higher layers are never touched";
    EXPECT_EQ(ui->GetCanvasChildCount("CommonPopup"), 3);

    // C gives back what C itself hid, A and B. Below was hidden by A, so it has to wait for A to
    // close.
    ui->ClosePopup(c);
    h.Step();
    EXPECT_TRUE(Shown(a));
    EXPECT_TRUE(Shown(b));
    EXPECT_FALSE(Shown(below)) << "A still covers it";
    // A came back first, so B's back-key callback is above A's.
    const auto& stack = HCInputManager::Instance()->onKeyBackClickActions().items();
    // Position of a popup's callback in the back-key list; a higher index is nearer the top.
    auto at = [&](HCUIPopup* p) {
        return std::find(stack.begin(), stack.end(), platform::MakeAction(p, &HCUIPopup::OnKeybackClicked)) -
               stack.begin();
    };
    EXPECT_LT(at(a), at(b));
}

TEST_F(PopupStack, FullScreenReachesLowerLayersAndAPlainCloseShowsNothing) {
    HCUIPopup* low = Open("Low", "UI");
    HCUIPopup* plain = Open("Plain", "CommonPopup");
    // The search for popups to hide starts in its own layer with Plain and goes on into the UI
    // layer, where it finds Low.
    HCUIPopup* full = Open("Full", "CommonPopup", true);
    EXPECT_FALSE(Shown(low));
    EXPECT_FALSE(Shown(plain));

    HCUIPopup* other = Open("Other", "System");
    ui->ClosePopup(other);
    h.Step();
    EXPECT_FALSE(Shown(low)) << "closing a popup that was not full-screen shows nothing";

    ui->ClosePopup(full);
    h.Step();
    EXPECT_TRUE(Shown(low));
    EXPECT_TRUE(Shown(plain));
}

// A unique tag belongs to one popup at a time. When Second takes it, First drops out of the lists
// but stays on the screen, now outside the manager's history.
TEST_F(PopupStack, UniqueTagMovesToTheNewerPopup) {
    HCUIPopup* below = Open("Below", "UI");
    HCUIPopup* first = Open("First", "CommonPopup", true, "Shop", "Main");
    EXPECT_FALSE(Shown(below));
    HCUIPopup* second = Open("Second", "CommonPopup", false, "Shop", "Main");
    EXPECT_EQ(ui->GetPopupByUniqueTag("Shop", "Main"), second);
    EXPECT_TRUE(Shown(first)) << "the older popup is not closed";
    EXPECT_TRUE(Shown(below)) << "the older one left the history, so what it hid shows again";
    // Just Second is listed, although both objects are still on the layer.
    EXPECT_EQ(ui->popupListDicForCanvasTag["CommonPopup"].size(), 1u);
    EXPECT_EQ(ui->popupListDicForGroupTag["Shop"].size(), 1u);

    // First carries the same tags as Second but is no longer listed, so closing it must leave the
    // entries of Second alone.
    ui->ClosePopup(first);
    h.Step();
    EXPECT_EQ(ui->GetPopupByUniqueTag("Shop", "Main"), second);
    EXPECT_EQ(ui->popupListDicForGroupTag["Shop"].size(), 1u);
    EXPECT_TRUE(Shown(second));
}

// The tag is checked before anything is changed: a refused popup gets no parent and enters none of
// the lists. The other bad inputs here, an object without a popup, a null and an unknown layer,
// are logged too and do no harm.
TEST_F(PopupStack, AWrongLayerTagPushesNothing) {
    HCUIPopup* stray = Make("Stray", "NoSuchLayer", "Shop", "Main");
    EXPECT_EQ(ui->ShowPopupByInstance(stray->gameObject()), nullptr);
    EXPECT_TRUE(log.Has("Stray has the wrong canvas tag!"));
    EXPECT_EQ(stray->gameObject()->parent(), nullptr) << "left where it was";
    EXPECT_EQ(ui->GetPopupByUniqueTag("Shop", "Main"), nullptr);
    EXPECT_TRUE(ui->popupListDicForGroupTag.empty());

    SceneObject* plain = h.scene().CreateObject("NotAPopup");
    EXPECT_EQ(ui->ShowPopupByInstance(plain), nullptr);
    EXPECT_TRUE(log.Has("NotAPopup isn't a child of HCUIPopup"));
    EXPECT_EQ(ui->ShowPopupByInstance(nullptr), nullptr);
    EXPECT_TRUE(log.Has("PushPopup->popupObject is null!"));
    ui->ClosePopup(nullptr);
    EXPECT_TRUE(log.Has("close popup is null"));
    ui->ClosePopup(stray);
    EXPECT_TRUE(log.Has("invalid canvas name NoSuchLayer"));
    ui->CloseAllByCanvasTag("Elsewhere");
    EXPECT_TRUE(log.Has("invalid canvas name Elsewhere"));
}

// A unique tag needs both parts. If either the group or the popup name is empty the result is
// empty too, and a half-tagged popup has no unique tag.
TEST(PopupUniqueTag, JoinsNonEmptyParts) {
    struct Case {
        const char* group;
        const char* popup;
        const char* unique;
    } cases[] = {{"Shop", "", ""}, {"", "Main", ""}, {"Shop", "Main", "Shop#Main"}};
    for (const Case& c : cases) EXPECT_EQ(HCUIManager::GetPopupUniqueTag(c.group, c.popup), c.unique);
}

TEST_F(PopupStack, IsOpenPopupMatchesAnyPartIgnoringCase) {
    Open("Consent", "CommonPopup", false, "GDPR");
    // The bar separates alternatives, and one match is enough in any position. "gdpr" finds the
    // group tag "GDPR" because case is ignored.
    EXPECT_TRUE(ui->IsOpenPopup("gdpr|Shop"));
    EXPECT_TRUE(ui->IsOpenPopup("Shop|gdpr"));
    EXPECT_FALSE(ui->IsOpenPopup("Shop"));
    // This form asks by popup type instead of by tag.
    EXPECT_TRUE(ui->IsOpenPopup<HCUIPopup>());
    Open("Full", "CommonPopup", true);
    EXPECT_FALSE(ui->IsOpenPopup("gdpr")) << "a hidden popup is not open";
}

// Until the frame ends a lookup can still return a popup that has been closed, so code that finds
// one by its tag must not take it as proof that the popup will stay.
TEST_F(PopupStack, AClosedPopupStaysIndexedUntilTheFrameEnds) {
    HCUIPopup* p = Open("P", "CommonPopup", false, "Shop", "Main");
    ui->ClosePopup(p);
    EXPECT_EQ(ui->GetPopupByUniqueTag("Shop", "Main"), p);
    h.Step();
    EXPECT_EQ(ui->GetPopupByUniqueTag("Shop", "Main"), nullptr);
    EXPECT_TRUE(ui->popupListDicForCanvasTag["CommonPopup"].empty());
}

TEST_F(PopupStack, ClosingEverythingFromADestroyHandlerIsSafe) {
    std::vector<HCUIPopup*> popups;
    // Even numbers go to CommonPopup and odd ones to UI. P2 is full-screen and hides P0 and P1, so
    // the closing has to reach hidden popups as well.
    for (int i = 0; i < 4; ++i)
        popups.push_back(Open("P" + std::to_string(i), i % 2 ? "UI" : "CommonPopup", i == 2));
    int destroyed = 0;
    for (HCUIPopup* p : popups)
        p->destroyEvent += [&](const std::string&) {
            ++destroyed;
            // Calls back into the manager while it is still taking popups down. The count of four
            // below shows that no popup is destroyed twice or left out.
            ui->CloseAll();
        };
    ui->CloseAll();
    ui->CloseAllByGroupTag("");
    h.Step();
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(ui->GetCanvasChildCount("UI") + ui->GetCanvasChildCount("CommonPopup"), 0);
}

TEST_F(PopupStack, ScreenFitFollowsTheAspectOnlyWhenTheSizeChanges) {
    auto* scaler = ui->GetCanvas("UI")->gameObject()->GetComponent<platform::CanvasScaler>();
    EXPECT_EQ(ui->matchWidthOrHeight(), 1.0f) << "1080 x 1920 is wider than the design";
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
    // 1080 / 1920 is 0.5625 and 1080 / 2400 is 0.45. The change crosses the design's aspect, so
    // the match turns from height (1) to width (0).
    platform::Screen::SetSize(1080, 2400);
    log.Clear();
    h.Step(3);
    EXPECT_EQ(ui->matchWidthOrHeight(), 0.0f);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
    // Three frames have run but there is one message: the match is worked out again when the size
    // changes, not on each frame.
    EXPECT_EQ(log.messages(), std::vector<std::string>{"[HandleMatchWidthOrHeight] Screen.width = 1080 "
                                                       "Screen.Height = 2400 matchWidthOrHeight = 0"});
}

TEST_F(PopupStack, BackKeyOnAPlainPopupPlaysTheBackSoundAndKeepsItOpen) {
    std::vector<std::string> played;
    HCUIHooks::SetSoundPlayer([&](const std::string& name, int maxCount, bool loop) {
        played.push_back(name + "/" + std::to_string(maxCount) + (loop ? "/loop" : ""));
    });
    HCUIPopup* p = Open("P", "CommonPopup");
    h.PressBack();
    // The player writes to the local `played`, so it must be removed before the test returns.
    HCUIHooks::SetSoundPlayer({});
    // The sound is asked for with a maximum count of 5 and without looping.
    EXPECT_EQ(played, std::vector<std::string>{"fx_back/5"});
    EXPECT_TRUE(Shown(p));
    EXPECT_EQ(ui->GetCanvasChildCount("CommonPopup"), 1);
}

TEST_F(PopupStack, LoadsByAddressGoThroughTheLoaderHook) {
    EXPECT_EQ(ui->ShowPopupAsync("Assets/Missing", {}), nullptr);
    EXPECT_TRUE(log.Has("ShowPopupAsync failed: Assets/Missing"));

    // The test owns the template and the loader merely lends out a pointer to it, so it must live
    // until the loading is done. Its canvasTag decides the layer of the popup made from it.
    auto proto = SceneObject::CreateTemplate("Dialog");
    proto->AddComponent<HCUIPopup>()->canvasTag = "System";
    HCUIHooks::SetAddressLoader(
        [&](const std::string& a) { return a == "Assets/Dialog" ? proto.get() : nullptr; });
    std::vector<std::string> finished;
    ui->OpenAsyncUIFinishListener +=
        [&](const std::string& a, HCUIPopup*, SceneObject*) { finished.push_back(a); };
    HCUIPopup* seen = nullptr;
    // By the time ShowPopupAsync returns, the callback has run with the new popup, and after it
    // the finish event with the address.
    HCUIPopup* p = ui->ShowPopupAsync("Assets/Dialog", [&](HCUIPopup* popup) {
        seen = popup;
        EXPECT_TRUE(finished.empty()) << "the callback runs before the event";
    });
    HCUIHooks::SetAddressLoader({});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(seen, p);
    EXPECT_EQ(p->AssetPath, "Assets/Dialog");
    EXPECT_EQ(finished, std::vector<std::string>{"Assets/Dialog"});
    EXPECT_NE(p->gameObject()->GetComponent<IHCSafeArea>(), nullptr) << "every popup gets a safe area";
    std::string released;
    // The destroy event hands over the address the popup was loaded from, which lets a listener
    // release that asset.
    p->destroyEvent += [&](const std::string& path) { released = path; };
    ui->ClosePopup(p);
    h.Step();
    EXPECT_EQ(released, "Assets/Dialog");
}

}  // namespace
