/*
 * Opens the common dialogs through the UI manager, answers them with simulated taps and back
 * presses, and checks which callbacks ran and whether the dialog is gone. The fixture supplies the
 * dialog templates and the English text table, finds the newest dialog on the CommonPopup layer
 * and records callback names in the order they run. Closing is animated, so a typical test steps a
 * frame, gives its input, then steps past the animation before it counts what is left. The last
 * test works on a bare dialog component, without any scene.
 */
#include <gtest/gtest.h>

#include "framework/HCInputManager.h"
#include "framework/localization/HCLocalizationManager.h"
#include "framework/ui/HCCommonPopup2Btn.h"
#include "framework/ui/HCCommonPopup3Btn.h"
#include "framework/ui/HCCommonPopupTemplates.h"
#include "framework/ui/HCUIHooks.h"
#include "platform/anim/Animation.h"
#include "platform/ui/Button.h"
#include "tests/framework/ui/PopupStackFixture.h"

using namespace HALCY::Common;
using platform::SceneObject;
using Type = HCUIPopup::ePopupType;
using Buttons = HCUIPopup::eButtonType;

namespace {

class Dialogs : public testing_support::PopupStackFixture {
protected:
    // The loader maps addresses to the registered templates, and the English table supplies the
    // labels a dialog falls back on when the caller passes none.
    Dialogs() {
        HCCommonPopupTemplates::Register();
        HCUIHooks::SetAddressLoader(&HCCommonPopupTemplates::LoadAddress);
        HCLocalizationManager::Instance()->SetLanguage("en");
        HCLocalizationManager::Instance()->LoadStringAsset("json/LocalizationText");
    }
    // The hook is static and would outlast this fixture, so it is emptied before the next test.
    ~Dialogs() override { HCUIHooks::SetAddressLoader({}); }

    // The newest dialog is the last child of its layer. The count is unsigned, so an empty layer
    // must be caught before n - 1 wraps round; it gives null.
    template <class T>
    T* Top() {
        platform::Canvas* layer = ui->GetCanvas("CommonPopup");
        size_t n = layer->gameObject()->childCount();
        return n ? layer->gameObject()->GetChild(n - 1)->GetComponent<T>() : nullptr;
    }
    // A failed ASSERT ends just this helper, not the test that called it, so the test goes on
    // without the tap.
    void TapOn(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        h.Tap(o->GetComponent<platform::RectTransform>()->screenRect().center());
    }
    // A wrong path comes back as a marker text, so the comparison fails and names the path instead
    // of crashing on null.
    std::string TextAt(HCUIPopup* p, const char* path) {
        SceneObject* o = p->gameObject()->Find(path);
        return o ? o->GetComponent<platform::Text>()->text() : "<missing " + std::string(path) + ">";
    }
    // A dialog that is still playing its closing animation counts as open here.
    int Open() const { return ui->GetCanvasChildCount("CommonPopup"); }

    std::vector<std::string> calls;
    // The callback keeps the bare pointer, so `what` has to outlive it; string literals do.
    HCUIPopup::Click Note(const char* what) {
        return [this, what] { calls.emplace_back(what); };
    }
};

TEST_F(Dialogs, AnEmptyCancelLabelLeavesOneButton) {
    ui->ShowCommonBottomPopup("Title", "Message", "OK", "");
    auto* d = Top<HCCommonPopup2Btn>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->gameObject()->Find(HCCommonPopup2Btn::kConfirmButton)->activeSelf());
    EXPECT_FALSE(d->gameObject()->Find(HCCommonPopup2Btn::kCancelButton)->activeSelf());
    EXPECT_EQ(d->okButtonText->text(), "OK");
    EXPECT_EQ(d->subTitle->text(), "Message");
    // Opened on top of the first dialog, which stays, hence the count of two below. Here the empty
    // text is the title, and its object is hidden.
    ui->ShowCommonMainhomeBottomPopup("", "No title", "Yes", "No");
    auto* untitled = Top<HCCommonPopup2Btn>();
    EXPECT_FALSE(untitled->mainTitle->gameObject()->activeSelf());
    EXPECT_EQ(Open(), 2);
}

TEST_F(Dialogs, ConfirmRunsItsCallbackThenTheCloseCallbackAtTheEndOfTheAnimation) {
    ui->ShowCommonBottomPopup("T", "M", "OK", "Cancel", Note("ok"), Note("cancel"), Note("close"));
    h.Step();
    TapOn(Top<HCCommonPopup2Btn>()->gameObject()->Find(HCCommonPopup2Btn::kConfirmButton));
    // The button's own callback runs with the tap itself, while the close callback is held back
    // until the dialog really goes.
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});
    EXPECT_EQ(Open(), 1) << "closing waits for the animation";
    h.StepSeconds(0.4);
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "close"}));
    EXPECT_EQ(Open(), 0);
}

TEST_F(Dialogs, TwoQuickBackPressesCloseOnceAndRunOnlyTheCloseCallback) {
    ui->ShowCommonBottomPopup("T", "M", "OK", "Cancel", Note("ok"), Note("cancel"), Note("close"));
    h.Step();
    auto* d = Top<HCCommonPopup2Btn>();
    // The first press starts the closing animation and takes the back-key lock. Without that lock
    // the second press would reach a dialog that is already closing.
    h.PressBack();
    EXPECT_TRUE(d->mCloseEvent->gameObject()->GetComponent<platform::Animation>()->IsPlaying());
    h.PressBack();  // swallowed by the lock
    h.StepSeconds(0.4);
    // Neither "ok" nor "cancel" is noted: on this dialog the back key counts as closing, not as
    // pressing the cancel button.
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    EXPECT_EQ(Open(), 0);
    EXPECT_FALSE(HCInputManager::Instance()->TakesBackKey()) << "the lock went with the dialog";
}

TEST_F(Dialogs, WithoutTheBackKeyOptionTheBackKeyDoesNothing) {
    // The final false switches the back key off. Both dialog classes are opened, and the second
    // notes its cancel callback because that is the one its back key would otherwise run.
    ui->ShowCommonBottomPopup("T", "M", "OK", "Cancel", {}, {}, Note("close"), false);
    ui->ShowCommonPopup(Type::Title, Buttons::YesNo, "T", "M", {}, Note("cancel"), {}, "", "", false);
    h.Step();
    h.PressBack();
    h.PressBack();
    h.StepSeconds(0.4);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Open(), 2);
}

TEST_F(Dialogs, ADialogDestroyedWhileClosingReleasesTheBackKeyLock) {
    ui->ShowCommonBottomPopup("T", "M", "OK", "Cancel");
    h.Step();
    auto* d = Top<HCCommonPopup2Btn>();
    h.PressBack();
    ASSERT_TRUE(HCInputManager::Instance()->TakesBackKey());
    // Destroys the dialog before its animation can end, so the lock has to be released by the
    // destruction itself; otherwise the back key would stay taken with no dialog left to give it
    // back.
    ui->CloseAll();
    h.Step();
    EXPECT_EQ(Open(), 0);
    EXPECT_FALSE(HCInputManager::Instance()->TakesBackKey());
    (void)d;
}

TEST_F(Dialogs, SystemDialogShowsOneLayoutAndRowWithTheTableTextsByDefault) {
    ui->ShowCommonPopup(Type::NoTitle, Buttons::YesNo, "ignored", "Question?", Note("ok"), Note("cancel"),
                        Note("no"));
    auto* d = Top<HCCommonPopup3Btn>();
    ASSERT_NE(d, nullptr);
    // The panel holds both layouts and both button rows at once, and the type arguments pick which
    // of each is active.
    EXPECT_FALSE(d->gameObject()->Find("Panel/Title")->activeSelf());
    EXPECT_TRUE(d->gameObject()->Find("Panel/NoTitle")->activeSelf());
    EXPECT_FALSE(d->gameObject()->Find("Panel/OK")->activeSelf());
    EXPECT_EQ(d->m_noTitleMessage->text(), "Question?");
    EXPECT_EQ(TextAt(d, "Panel/YesNo/BTN_Y/TXT_Y"), "OK");
    EXPECT_EQ(TextAt(d, "Panel/YesNo/BTN_N/TXT_N"), "Cancel");
    // The row that is hidden gets its default label too.
    EXPECT_EQ(TextAt(d, "Panel/OK/Btn_Y/TXT_Y"), "OK");
    h.Step();
    TapOn(d->gameObject()->Find("Panel/YesNo/BTN_N"));
    h.StepSeconds(0.4);
    // The No button has a callback of its own, the third one; the cancel callback stays silent
    // although the button's label reads "Cancel".
    EXPECT_EQ(calls, std::vector<std::string>{"no"});
    EXPECT_EQ(Open(), 0);
}

// Opens a fresh dialog for each way out. The names are paths under the dialog except "back", which
// stands for the key, and "Dim", which is reached by a tap at a screen point outside the panel
// rather than at the centre of its rectangle.
TEST_F(Dialogs, BackdropTopButtonAndBackKeyAllCancel) {
    for (const char* way : {"Dim", "Panel/BTN_Close", "back"}) {
        calls.clear();
        ui->ShowCommonPopup(Type::Title, Buttons::OK, "Title", "Message", Note("ok"), Note("cancel"), {},
                            "Fine");
        auto* d = Top<HCCommonPopup3Btn>();
        EXPECT_EQ(TextAt(d, "Panel/OK/Btn_Y/TXT_Y"), "Fine");
        EXPECT_EQ(d->m_title->text(), "Title");
        h.Step();
        if (std::string(way) == "back")
            h.PressBack();
        else if (std::string(way) == "Dim")
            h.Tap({20, 20});  // beside the panel
        else
            TapOn(d->gameObject()->Find(way));
        h.StepSeconds(0.4);
        EXPECT_EQ(calls, std::vector<std::string>{"cancel"}) << way;
        EXPECT_EQ(Open(), 0) << way;
    }
}

TEST_F(Dialogs, TheEnvelopeComesFromTheResourcePathAndListenersAddUp) {
    ui->ShowCommonPopupEnvelop(Type::Title, Buttons::OK, "T", "M", Note("ok1"));
    auto* d = Top<HCCommonPopup3Btn>();
    ASSERT_NE(d, nullptr);
    // An empty path shows that this dialog did not come through the address loader.
    EXPECT_EQ(d->AssetPath, "");
    // Setting the same dialog up again adds listeners and keeps the old ones, so a single tap runs
    // "ok1" and then "ok2". Reusing a dialog therefore also runs the callbacks of its earlier use.
    d->SetPopup(Type::Title, Buttons::OK, "T", "M", Note("ok2"), {}, {}, "", "");
    h.Step();
    TapOn(d->gameObject()->Find("Panel/OK/Btn_Y"));
    EXPECT_EQ(calls, (std::vector<std::string>{"ok1", "ok2"}));
}

TEST_F(Dialogs, MapSetUpAidsAddTheFirstMissingKey) {
    // No scene object is needed, since these calls work on the component's own maps.
    HCCommonPopup3Btn d;
    d.AddPopupType();
    d.AddPopupType();
    // Two calls have filled both popup types, so the third finds no missing key and the size stays
    // at two.
    d.AddPopupType();
    EXPECT_EQ(d.m_popupObj.size(), 2u);
    d.AddButtonType();
    EXPECT_TRUE(d.m_buttonObj.contains(Buttons::OK));
    d.ClearPopupType();
    EXPECT_TRUE(d.m_popupObj.empty());
}

}  // namespace
