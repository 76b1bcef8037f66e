#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/localization/HCLocalizationManager.h"
#include "framework/ui/HCUIManager.h"
#include "framework/ui/HCUITemplates.h"
#include "game/gdpr/BWDatePickerDialog.h"
#include "game/gdpr/BWDateTimePickerAdapter.h"
#include "game/gdpr/GDPRFlowUI.h"
#include "game/gdpr/GDPRTerms.h"
#include "game/gdpr/InputBirthDate.h"
#include "game/scenes/ConsentTemplates.h"
#include "platform/core/FindObjects.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/device/LocalTime.h"
#include "platform/render/Display.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

namespace consent_testing {

using platform::DateTime;
using TillowPackage::GDPR::BWDatePickerDialog;
using TillowPackage::GDPR::BWDateTimePickerAdapter;
using TillowPackage::GDPR::GDPRFlowUI;
using TillowPackage::GDPR::GDPRTerms;
using TillowPackage::GDPR::InputBirthDate;

// The first screen point over the link `id` among the texts of `area` (a scroll view, a card)
// that lies inside the area.
inline std::optional<platform::Vec2> FindLink(platform::SceneObject* area, const std::string& id) {
    const platform::Rect view = area->GetComponent<platform::RectTransform>()->screenRect();
    for (platform::Text* text : area->GetComponentsInChildren<platform::Text>())
        for (float y = view.y + 4; y < view.y + view.height; y += 6)
            for (float x = view.x + 4; x < view.x + view.width; x += 6)
                if (text->FindLinkAt({x, y}) == id) return platform::Vec2{x, y};
    return std::nullopt;
}

// The consent flow in a scene of its own, as the splash scene holds it: the popup stack with
// its three layers, the string tables in English, the consent templates, a store in a fresh
// folder and "now" fixed. Everything is driven by taps and drags on the screen.
class ConsentFixture : public ::testing::Test {
protected:
    // `draw`: a headless display that frames can be written from.
    explicit ConsentFixture(DateTime now = {2026, 12, 24, 10, 0, 0, 0}, bool draw = false) {
        platform::LocalTime::OverrideNow(now);
        if (draw) {
            platform::DisplayOptions options;
            options.headless = true;
            options.width = 750;
            options.height = 1334;
            auto opened = platform::Display::Open(options);
            EXPECT_TRUE(opened) << opened.error();
        }
        platform::PlayerPrefs::Open(store.path().string());
        platform::Resources::SetRoot(JELLYBOX_SOURCE_ASSETS);
        h = std::make_unique<testing_support::Harness>(750, 1334);
        if (draw) {
            h->engine().AddRenderPass(-1000, [] { platform::Display::Clear(0.96f, 0.93f, 0.98f); });
            h->engine().AddRenderPass(1000, [] { platform::Display::Present(); });
        }
        HALCY::Common::HCUITemplates::RegisterLayerTemplate();
        auto* ui = HALCY::Common::HCUIManager::Instance();
        ui->canvasTagList = {"UI", "CommonPopup", "System"};
        ui->InitUIManager();
        auto* texts = HALCY::Common::HCLocalizationManager::Instance();
        texts->LoadStringAsset("json/LocalizationText");
        texts->SetLanguage("en");
        RegisterConsentTemplates();
        h->Step();
    }
    ~ConsentFixture() override {
        h.reset();
        platform::PlayerPrefs::Close();
        platform::LocalTime::OverrideNow(std::nullopt);
    }

    // A new flow, started, with its outcomes counted (a later start of the game).
    GDPRFlowUI* StartFlow() {
        auto* flow = h->scene().CreateObject("GDPRFlowUI")->AddComponent<GDPRFlowUI>();
        flow->StartFlow();
        flow->onCompleteFlow += [this] { ++completed; };
        flow->onFailedFlow += [this] { ++failed; };
        flow->onAgeGateFailFlow += [this] { ++ageGateFailed; };
        flow->onNetworkErrorFlow += [this] { ++networkErrors; };
        h->Step(2);  // the decision, then the popup's start
        return flow;
    }

    template <class T>
    static T* Open() {
        for (T* t : platform::FindObjectsOfType<T>())
            if (!t->gameObject()->isDestroying()) return t;
        return nullptr;
    }

    static platform::Rect ScreenRect(platform::SceneObject* o) {
        return o->GetComponent<platform::RectTransform>()->screenRect();
    }
    void Tap(platform::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        h->Tap(ScreenRect(o).center());
    }
    void Tap(platform::Component* c) {
        ASSERT_NE(c, nullptr);
        Tap(c->gameObject());
    }

    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            h->Step();
        }
        return done();
    }

    // Screen pixels of one wheel cell.
    static float CellPixels(BWDateTimePickerAdapter* wheel) {
        return ScreenRect(wheel->gameObject()).height / 5;
    }
    static int CentredIndex(BWDateTimePickerAdapter* wheel) { return wheel->list()->RowNearest(0.5f); }

    // Drags the wheel by `rows` cells (positive: on to later items), slowly enough not to glide,
    // and waits for it to rest.
    void TurnWheel(BWDateTimePickerAdapter* wheel, float rows) {
        platform::Vec2 from = ScreenRect(wheel->gameObject()).center();
        float dy = rows * CellPixels(wheel);
        int steps = std::max(4, static_cast<int>(std::fabs(dy) / 2));
        h->TouchDown(from);
        h->Step();
        for (int i = 1; i <= steps; ++i) {
            h->TouchMove({from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps)});
            h->Step();
        }
        h->TouchUp({from.x, from.y + dy});
        h->Step();
        ASSERT_TRUE(StepUntil([&] { return wheel->IsSettled(); }, 3)) << "the wheel never came to rest";
    }

    // Turns the wheel until it rests on `value`.
    void TurnTo(BWDateTimePickerAdapter* wheel, int value) {
        for (int tries = 0; tries < 60 && wheel->SelectedValue() != value; ++tries) {
            int index = (value - wheel->_params.startNumber) / wheel->_params.increment;
            int rows = std::clamp(index - CentredIndex(wheel), -2, 2);
            TurnWheel(wheel, static_cast<float>(rows));
        }
        ASSERT_EQ(wheel->SelectedValue(), value);
    }

    // Opens the picker on the birth-date popup and waits for its wheels to rest.
    BWDatePickerDialog* OpenPicker() {
        auto* popup = Open<InputBirthDate>();
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        Tap(popup->selectDateButton.get());
        auto* picker = Open<BWDatePickerDialog>();
        EXPECT_NE(picker, nullptr);
        if (!picker) return nullptr;
        EXPECT_TRUE(StepUntil([&] { return picker->HasValidDate(); }, 2)) << "the wheels never came to rest";
        return picker;
    }

    // Picks a date on the wheels (year first, so month and day follow its limits), taps Done.
    void PickDate(int year, int month, int day) {
        BWDatePickerDialog* picker = OpenPicker();
        ASSERT_NE(picker, nullptr);
        TurnTo(picker->YearAdapter.get(), year);
        TurnTo(picker->MonthAdapter.get(), month);
        TurnTo(picker->DayAdapter.get(), day);
        Tap(picker->doneButton.get());
        h->Step();
        EXPECT_EQ(Open<BWDatePickerDialog>(), nullptr) << "Done closes the picker";
    }

    // Picks the date and taps the birth-date popup's confirm button.
    void EnterBirthDate(int year, int month, int day) {
        PickDate(year, month, day);
        auto* popup = Open<InputBirthDate>();
        ASSERT_NE(popup, nullptr);
        Tap(popup->confirmButton.get());
        h->Step();
    }

    static bool Shown(const platform::Ref<platform::Button>& b) {
        return b && b->gameObject()->activeInHierarchy();
    }

    testing_support::TempFolder store;
    std::unique_ptr<testing_support::Harness> h;
    int completed = 0, failed = 0, ageGateFailed = 0, networkErrors = 0;
};

}  // namespace consent_testing
