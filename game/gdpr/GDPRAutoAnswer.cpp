/*
 * Plays through the consent popups one step per Pump, with a pause between steps. It keeps no
 * script: each step looks up which popups are showing and acts on the topmost concern, first the
 * terms, then the date picker, then the birth-date popup.
 */
#include "game/gdpr/GDPRAutoAnswer.h"

#include "game/gdpr/BWDatePickerDialog.h"
#include "game/gdpr/BWDateTimePickerAdapter.h"
#include "game/gdpr/GDPRTerms.h"
#include "game/gdpr/InputBirthDate.h"
#include "platform/core/FindObjects.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

using namespace platform;

namespace TillowPackage::GDPR {
namespace {

constexpr int kAdultYears = 20;
constexpr int kPause = 10;

template <class T>
T* Showing() {
    for (T* t : FindObjectsOfType<T>())
        if (!t->gameObject()->isDestroying()) return t;
    return nullptr;
}

}  // namespace

bool GDPRAutoAnswer::Pump() {
    auto* terms = Showing<GDPRTerms>();
    if (terms && agreedTo_ == terms) return false;  // answered; the scene moves on
    auto* picker = Showing<BWDatePickerDialog>();
    auto* birth = Showing<InputBirthDate>();
    if (!terms && !picker && !birth) return false;
    // After a step the next ten calls only count down and the eleventh acts, which gives the
    // wheels time to settle.
    if (wait_ > 0) {
        --wait_;
        return true;
    }
    wait_ = kPause;
    if (terms) {
        if (!terms->currentAgreeButton) return true;  // not started yet
        // Remembered by identity, so this popup is answered once while a new one would be answered
        // again.
        agreedTo_ = terms;
        terms->OnClickAgree();
        return true;
    }
    if (picker) {
        BWDateTimePickerAdapter* year = picker->YearAdapter.get();
        if (!year || !picker->HasValidDate()) return true;
        // The same 20 serves as years and as item index, so item 20 of the wheel has to be the
        // year 20 before nowDate: 2004 when the year is 2024. Until that value is taken, each step
        // scrolls again.
        if (year->SelectedValue() != picker->nowDate.year - kAdultYears) {
            year->ScrollToCentre(kAdultYears);
            return true;
        }
        picker->OnClickDone();
        return true;
    }
    if (birth->isSelectedDate)
        birth->OnClickComfirmButton();
    else if (!birth->OpenPicker())
        birth->OnClickSelectDateButton();
    return true;
}

}  // namespace TillowPackage::GDPR
