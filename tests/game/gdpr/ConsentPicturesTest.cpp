// Draws the consent screens headless in both languages and writes the pictures (to
// $JELLYBOX_SCREENSHOT_DIR when set, else a temporary folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "game/panels/CommonPopup.h"
#include "game/records/DataManager.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/MainGameScene.h"
#include "platform/core/SceneLoader.h"
#include "tests/game/gdpr/ConsentFixture.h"

using namespace consent_testing;

namespace {

// The `true` handed to the fixture opens a headless 750 by 1334 display before the harness is
// built and adds the clear and present passes, so that each step draws a frame that can be written
// to a file.
class ConsentPictures : public ConsentFixture {
protected:
    ConsentPictures() : ConsentFixture({2026, 12, 24, 10, 0, 0, 0}, true) {
        const char* dir = std::getenv("JELLYBOX_SCREENSHOT_DIR");
        // A variable that is set but empty counts as unset, and the pictures then go to the
        // temporary folder.
        out = dir && *dir ? std::filesystem::path(dir) : pictures.path();
    }

    void Shoot(const std::string& name, const std::string& language) {
        // Lets a tenth of a second of frames pass, so that what the last tap changed is on screen
        // before the picture is taken.
        h->StepSeconds(0.1);
        const std::filesystem::path file = out / (name + "_" + language + ".png");
        platform::Display::RequestScreenshot(file.string());
        // The request is met by a frame drawn after it, so the checks below must wait for this
        // step.
        h->Step();
        ASSERT_FALSE(platform::Display::screenshotFailed()) << file;
        // The size limit only catches an empty or broken file; the picture's content is not
        // compared.
        EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 1000) << file;
    }

    testing_support::TempFolder pictures;
    std::filesystem::path out;
};

// The game's two languages, and Korean, which the framework's texts also carry.
TEST_F(ConsentPictures, BirthDatePickerAndTermsInEachLanguage) {
    // The first of each pair goes into the file name and the second to SetLanguage; they differ
    // for Japanese ("jp" and "ja") and Korean.
    for (auto [language, code] : {std::pair{"en", "en"}, std::pair{"jp", "ja"}, std::pair{"kr", "ko"}}) {
        SCOPED_TRACE(language);
        // Without this, a later round would start from the keys that the confirmed date of the
        // round before had stored.
        platform::PlayerPrefs::DeleteAll();
        HALCY::Common::HCLocalizationManager::Instance()->SetLanguage(code);
        GDPRFlowUI* flow = StartFlow();
        Shoot("consent_birthdate", language);
        BWDatePickerDialog* picker = OpenPicker();
        ASSERT_NE(picker, nullptr);
        // Turned by the program: drawing every frame of a drag is slow.
        picker->YearAdapter->ScrollToCentre(2026 - 1998);
        // Rows count from 0, so July is row 6. The year wheel runs backwards from 2026, which puts
        // 1998 on row 28.
        picker->MonthAdapter->ScrollToCentre(7 - 1);
        // A valid date alone could still be the one shown before the wheels moved, so the year is
        // checked too.
        ASSERT_TRUE(StepUntil([&] { return picker->HasValidDate() && picker->SelectedDate().year == 1998; }));
        Shoot("consent_datepicker", language);
        Tap(picker->doneButton.get());
        Shoot("consent_birthdate_picked", language);
        Tap(Open<InputBirthDate>()->confirmButton.get());
        Shoot("consent_terms", language);
        platform::DestroyImmediate(flow->gameObject());
        HALCY::Common::HCUIManager::Instance()->CloseAll();
        h->Step();
    }
}

// The age gate's answer to an under-age date: the message over the logo of the boot scene.
TEST_F(ConsentPictures, AgeGateFailureInEachLanguage) {
    RegisterBootScene();
    RegisterMainGameScene();
    for (auto [language, stored] : {std::pair{"en", 1}, std::pair{"jp", 0}}) {
        SCOPED_TRACE(language);
        platform::PlayerPrefs::DeleteAll();
        // The boot scene runs the flow by itself, so the language goes in through the store before
        // the scene loads: 1 for English, 0 for Japanese.
        platform::PlayerPrefs::SetInt(DataManager::kLanguageKey, stored);
        platform::SceneLoader::LoadImmediate(kBootSceneName);
        ASSERT_TRUE(StepUntil([] { return Open<InputBirthDate>() != nullptr; }, 3));
        BWDatePickerDialog* picker = OpenPicker();
        ASSERT_NE(picker, nullptr);
        // Row 10 is 2016. Nobody born that year is older than 10 on the fixed day, so whatever
        // month and day the wheels show, the age stays under the gate of 13.
        picker->YearAdapter->ScrollToCentre(2026 - 2016);
        ASSERT_TRUE(StepUntil([&] { return picker->HasValidDate() && picker->SelectedDate().year == 2016; }));
        Tap(picker->doneButton.get());
        h->Step();
        Tap(Open<InputBirthDate>()->confirmButton.get());
        ASSERT_TRUE(StepUntil([] { return Open<CommonPopup>() != nullptr; }, 1));
        Shoot("consent_agegate_fail", language);
        HALCY::Common::HCUIManager::Instance()->CloseAll();
        h->Step();
    }
}

}  // namespace
