// Draws each common dialog and the switch headless in both languages and writes the pictures
// (to $JELLYBOX_SCREENSHOT_DIR when set, else a temporary folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "framework/localization/HCLocalizationManager.h"
#include "framework/ui/HCCommonPopupTemplates.h"
#include "framework/ui/HCUIHooks.h"
#include "framework/ui/HCUIManager.h"
#include "framework/ui/HCUISwitchButton.h"
#include "framework/ui/HCUITemplates.h"
#include "platform/render/Display.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

using namespace HALCY::Common;
using platform::SceneObject;

namespace {

// Shared by the display and the harness, so that the interface is laid out at the size of the
// picture.
constexpr int kWidth = 750, kHeight = 1334;

// Sets up a headless display, an engine that draws to it and a UI manager with two layers. Each
// picture is then taken by Shoot, which leaves the layers empty for the next one.
class DialogPictures : public ::testing::Test {
protected:
    void SetUp() override {
        platform::DisplayOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        auto opened = platform::Display::Open(options);
        // If the display cannot open, SetUp ends here with `h` still null and the test body does
        // not run; the reset in TearDown copes with null.
        ASSERT_TRUE(opened) << opened.error();
        h = std::make_unique<testing_support::Harness>(kWidth, kHeight);
        // The two orders bracket the drawing of the interface: the clear comes before it and the
        // present after it.
        h->engine().AddRenderPass(-1000, [] { platform::Display::Clear(0.96f, 0.93f, 0.98f); });
        h->engine().AddRenderPass(1000, [] { platform::Display::Present(); });
        const char* dir = std::getenv("JELLYBOX_SCREENSHOT_DIR");
        // A variable that is set but empty counts as not set.
        out = dir && *dir ? std::filesystem::path(dir) : temp.path();
        HCUITemplates::RegisterLayerTemplate();
        HCCommonPopupTemplates::Register();
        HCUIHooks::SetAddressLoader(&HCCommonPopupTemplates::LoadAddress);
        ui = HCUIManager::Instance();
        // The tags must be in place before InitUIManager, which builds the layers from them.
        // Popups tagged "CommonPopup" need the second one.
        ui->canvasTagList = {"UI", "CommonPopup"};
        ui->InitUIManager();
        HCLocalizationManager::Instance()->LoadStringAsset("json/LocalizationText");
    }
    void TearDown() override {
        HCUIHooks::SetAddressLoader({});
        // Members are destroyed in reverse order of declaration, so without this reset the harness
        // would outlast the temporary folder.
        h.reset();
    }

    // Reads the table in the language set at the moment of the call, which is why the callers use
    // it inside the lambda they give to Shoot.
    std::string Text(int id) { return HCLocalizationManager::Instance()->GetString(id); }

    // Shows what `open` opens, draws a frame to <name>_<language>.png and closes it again.
    void Shoot(const std::string& name, const std::string& language, const std::function<void()>& open) {
        // Comes before open(), whose lambda looks its texts up as it runs.
        HCLocalizationManager::Instance()->SetLanguage(language);
        open();
        // Gives animations time to settle before the shot; the colour fade of the switch, for one,
        // is over by then.
        h->StepSeconds(0.5);
        // The language code "ja" becomes "jp" in the name, as in dialog_bottom_jp.png.
        const std::filesystem::path file = out / (name + "_" + (language == "ja" ? "jp" : "en") + ".png");
        // The request is served while a frame is drawn, so the step must come between it and the
        // checks.
        platform::Display::RequestScreenshot(file.string());
        h->Step();
        ASSERT_FALSE(platform::Display::screenshotFailed()) << file;
        // The size limit catches a file that was created but holds next to nothing.
        EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 1000) << file;
        ui->CloseAll();
        // Closed popups go at the end of the frame, so this step keeps them out of the next
        // picture.
        h->Step();
    }

    std::unique_ptr<testing_support::Harness> h;
    testing_support::TempFolder temp;
    std::filesystem::path out;
    HCUIManager* ui = nullptr;
};

// Five subjects in two languages give ten pictures.
TEST_F(DialogPictures, EachDialogAndTheSwitchInBothLanguages) {
    for (const char* lang : {"en", "ja"}) {
        Shoot("dialog_bottom", lang,
              [&] { ui->ShowCommonBottomPopup("Jellybox", Text(8), Text(36), Text(39)); });
        // With no title and no cancel label, this shows the dialog without its title and with one
        // button.
        Shoot("dialog_mainhome", lang, [&] { ui->ShowCommonMainhomeBottomPopup("", Text(8), Text(36), ""); });
        Shoot("dialog_system_titled", lang, [&] {
            ui->ShowCommonPopup(HCUIPopup::ePopupType::Title, HCUIPopup::eButtonType::OK, "Jellybox",
                                Text(8));
        });
        Shoot("dialog_system_yesno", lang, [&] {
            ui->ShowCommonPopupEnvelop(HCUIPopup::ePopupType::NoTitle, HCUIPopup::eButtonType::YesNo, "",
                                       Text(8));
        });
        Shoot("switch", lang, [&] {
            // The inner lambda is called on the spot: it builds the panel and hands the finished
            // object to the manager as an instance.
            auto* p = ui->ShowPopupByInstance([&] {
                SceneObject* o = h->scene().CreateObject("SwitchPanel");
                o->AddComponent<platform::RectTransform>()->Stretch();
                // The tag must name an existing layer, or the manager refuses the object and
                // returns null.
                o->AddComponent<HCUIPopup>()->canvasTag = "CommonPopup";
                auto* row = platform::RectTransform::Create(o, "Row");
                row->SetSize({560, 120});
                row->gameObject()->AddComponent<platform::Image>();
                auto* label = platform::RectTransform::Create(row->gameObject(), "Label");
                // The label takes the left 60 percent of the row, 336 of 560 units. The zero
                // sizeDelta makes it fit its anchors exactly.
                label->SetAnchors({0, 0}, {0.6f, 1});
                label->sizeDelta = {};
                auto* text = label->gameObject()->AddComponent<platform::Text>();
                text->SetText(Text(40));
                text->fontSize = 40;
                text->color = platform::Color::FromRGBA8(51, 51, 64);
                text->alignment = platform::TextAnchor::MiddleCenter;
                for (int i = 0; i < 2; ++i) {
                    auto* track =
                        platform::RectTransform::Create(row->gameObject(), "Switch" + std::to_string(i));
                    // The anchors lie at 0.6 and 0.8 of the row, 336 and 448 units from its left
                    // edge. The switches are thus 112 apart, and with tracks 96 wide a gap of 16
                    // remains.
                    track->SetAnchors({0.6f + 0.2f * i, 0.5f}, {0.6f + 0.2f * i, 0.5f});
                    track->SetAnchoredPosition({50, 0});
                    track->SetSize({96, 52});
                    auto* bg = track->gameObject()->AddComponent<platform::Image>();
                    // The knob slides in an area inset by its half width, so it stays on the track.
                    auto* area = platform::RectTransform::Create(track->gameObject(), "SlidingArea");
                    area->Stretch();
                    // Taking 26 from each side of the 96 wide track leaves 44. A centred knob then
                    // moves from 26 to 70, and being 44 wide it keeps 4 units clear of either end.
                    area->SetOffsetMin({26, 0});
                    area->SetOffsetMax({-26, 0});
                    auto* knob = platform::RectTransform::Create(area->gameObject(), "Knob");
                    knob->SetSize({44, 44});
                    auto* sw = track->gameObject()->AddComponent<HCUISwitchButton>();
                    sw->SetHandle(knob->gameObject()->AddComponent<platform::Image>());
                    sw->SetBackground(bg);
                    // The first switch is off and the second on, so one picture shows both states.
                    sw->SetIsOnWithoutNotify(i == 1);
                }
                return o;
            }());
            ASSERT_NE(p, nullptr);
        });
    }
}

}  // namespace
