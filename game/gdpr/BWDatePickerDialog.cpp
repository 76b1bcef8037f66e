/*
 * Runs a date picker made of three scrolling wheels whose lengths depend on each other. Start
 * waits until all three lists are initialised, and only then does InitDate fix today's date, fill
 * the wheels and subscribe to their changes. From then on a new year can resize the months and a
 * new month can resize the days, so updates run from year to month to day. OnClickDone hands a
 * valid date to the subscribers and destroys the dialog.
 */
#include "game/gdpr/BWDatePickerDialog.h"

#include <algorithm>
#include <string>

#include "framework/HCInputManager.h"
#include "game/gdpr/BWDateTimePickerAdapter.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollSnapper.h"

using namespace platform;

namespace TillowPackage::GDPR {

DateTime BWDatePickerDialog::SelectedDate() const {
    DateTime d;
    d.year = YearAdapter ? YearAdapter->SelectedValue() : 0;
    d.month = MonthAdapter ? MonthAdapter->SelectedValue() : 0;
    d.day = DayAdapter ? DayAdapter->SelectedValue() : 0;
    return d;
}

bool BWDatePickerDialog::HasValidDate() const {
    for (const auto& a : AllAdapters)
        if (!a || !a->IsSettled()) return false;
    DateTime d = SelectedDate();
    // The range tests come first, so DaysInMonth is only asked about months 1 to 12. Day 30 with
    // month 2 is refused here.
    return d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= LocalTime::DaysInMonth(d.year, d.month);
}

void BWDatePickerDialog::Awake() {
    // The other methods loop over this array, so the three references must be set before Awake.
    // The copy constructor leaves the array out, so a copied dialog fills it here from its own
    // references.
    AllAdapters = {YearAdapter, MonthAdapter, DayAdapter};
    SetSnapper();
}

void BWDatePickerDialog::SetSnapper() {
    for (const auto& a : AllAdapters) {
        // An adapter that already carries a snapper keeps that one's settings.
        if (!a || a->gameObject()->GetComponent<ScrollSnapper>()) continue;
        auto* snapper = a->gameObject()->AddComponent<ScrollSnapper>();
        snapper->snapWhenSpeedLessThan = 200;
        snapper->snapDuration = 0.4f;
        snapper->snapAllowedError = 0.01f;
    }
}

void BWDatePickerDialog::Start() {
    if (cancleButton) cancleButton->onClick += MakeAction(this, &BWDatePickerDialog::OnClickCancle);
    if (doneButton) doneButton->onClick += MakeAction(this, &BWDatePickerDialog::OnClickDone);
    _initializedAdapters = 0;
    for (const auto& a : AllAdapters) {
        RecyclingList* l = a ? a->list() : nullptr;
        if (!l) continue;
        // A list that was ready before Start is counted at once, as its event has already passed;
        // the others are counted when they raise it.
        if (l->initialized()) {
            OnAdapterInitialized();
            continue;
        }
        l->onInitialized += MakeAction(this, &BWDatePickerDialog::OnListInitialized);
    }
}

void BWDatePickerDialog::OnListInitialized() {
    // A list raises its event once; the handler leaves each list that has.
    for (const auto& a : AllAdapters)
        if (RecyclingList* l = a ? a->list() : nullptr; l && l->initialized())
            l->onInitialized -= MakeAction(this, &BWDatePickerDialog::OnListInitialized);
    OnAdapterInitialized();
}

void BWDatePickerDialog::OnAdapterInitialized() {
    // All three wheels must report. A missing adapter or list is never counted by Start, so the
    // count stays below 3 and the wheels are not filled.
    if (++_initializedAdapters == static_cast<int>(AllAdapters.size())) OnAllAdapterInitialized();
}

void BWDatePickerDialog::InitDate() {
    if (!YearAdapter || !MonthAdapter || !DayAdapter) return;
    nowDate = LocalTime::Now();
    // Years count down from the current one: in 2024 the wheel gets 2024 - 1899 = 125 items, 2024
    // to 1900, and index 13 rests on 2011.
    YearAdapter->_params = {MyParams::ValueType::Number, nowDate.year, -1};
    YearAdapter->ResetItems(nowDate.year - 1899);
    YearAdapter->ScrollToCentre(13);
    MonthAdapter->_params.startNumber = 1;
    MonthAdapter->_params.increment = 1;
    // The months and days start already cut off at today: on 5 March the month wheel has 3 items
    // and rests on index 2, the day wheel has 5 and rests on index 4.
    MonthAdapter->ResetItems(GetValidMonths(nowDate.year));
    MonthAdapter->ScrollToCentre(nowDate.month - 1);
    DayAdapter->_params.startNumber = 1;
    DayAdapter->_params.increment = 1;
    DayAdapter->ResetItems(GetValidDays(nowDate.year, nowDate.month));
    DayAdapter->ScrollToCentre(nowDate.day - 1);
    // Subscribing comes last, so the change handlers are not yet attached while the wheels are
    // first filled and positioned.
    RegistOnSelectedEvent();
}

void BWDatePickerDialog::RegistOnSelectedEvent() {
    if (!YearAdapter || !MonthAdapter) return;
    YearAdapter->OnSelectedValueChanged += MakeDelegate(this, &BWDatePickerDialog::OnYearChanged);
    MonthAdapter->OnSelectedValueChanged += MakeDelegate(this, &BWDatePickerDialog::OnMonthChanged);
}

int BWDatePickerDialog::GetValidMonths(int year) const { return year == nowDate.year ? nowDate.month : 12; }

int BWDatePickerDialog::GetValidDays(int year, int month) const {
    if (year <= 0 || month <= 0) return 0;
    // Only the current month of the current year is cut short; other months have their full
    // length, leap years included.
    if (year == nowDate.year && month == nowDate.month) return nowDate.day;
    return LocalTime::DaysInMonth(year, month);
}

// Keeps the chosen month where the new year allows it. The days are then refreshed directly,
// because the year alone can change them: February has 29 days in 2024 and 28 in 2023.
void BWDatePickerDialog::OnYearChanged(int year) {
    if (year <= 0 || !MonthAdapter) return;
    Debug::Log("OnYearChanged = " + std::to_string(year));
    int m = MonthAdapter->SelectedValue();
    int n = GetValidMonths(year);
    // Clamps the month to the new count: moving from November of a past year to a current year
    // that has reached March gives n = 3 and keep = 3, so index 2 is centred.
    int keep = std::min(n, m);
    if (n != MonthAdapter->GetItemsCount()) {
        MonthAdapter->ResetItems(n);
        MonthAdapter->ScrollToCentre(m > 0 ? keep - 1 : 0);
    }
    // Otherwise the month wheel reports its own change once it rests.
    if (keep == m && m > 0) OnMonthChanged(m);
}

void BWDatePickerDialog::OnMonthChanged(int month) {
    if (month <= 0 || !YearAdapter || !DayAdapter || YearAdapter->SelectedValue() <= 0) return;
    Debug::Log("OnMonthChanged = " + std::to_string(month));
    int n = GetValidDays(YearAdapter->SelectedValue(), month);
    // An equal count leaves the day wheel untouched. Otherwise the day is clamped: 31 with n = 28
    // moves to index 27, and with no day chosen yet the wheel goes to index 0.
    if (n == DayAdapter->GetItemsCount()) return;
    int d = DayAdapter->SelectedValue();
    DayAdapter->ResetItems(n);
    DayAdapter->ScrollToCentre(d > 0 ? std::min(n, d) - 1 : 0);
}

void BWDatePickerDialog::OnEnable() {
    if (auto* input = HALCY::Common::HCInputManager::Instance())
        input->RegistKeyBackClickedEvent(MakeAction(this, &BWDatePickerDialog::OnClickCancle));
}

void BWDatePickerDialog::OnDisable() {
    // The manager is looked up only if it already exists, since otherwise there is nothing to
    // unregister from.
    if (!HALCY::Common::HCInputManager::IsCreateSingleton()) return;
    if (auto* input = HALCY::Common::HCInputManager::Instance())
        input->UnRegistKeyBackClickedEvent(MakeAction(this, &BWDatePickerDialog::OnClickCancle));
}

void BWDatePickerDialog::OnClickCancle() { Destroy(gameObject()); }

void BWDatePickerDialog::OnClickDone() {
    // Wheels still turning, or values that make no date, select nothing.
    if (!HasValidDate()) return;
    // The date is reported before Destroy, so subscribers are called before the dialog's removal
    // is requested.
    OnSelectedDatePicker(SelectedDate());
    Destroy(gameObject());
}

}  // namespace TillowPackage::GDPR
