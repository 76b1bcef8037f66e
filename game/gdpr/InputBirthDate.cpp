/*
 * Collects a birth date through a picker and hands it on when confirmed. The picker's event stores
 * the date, shows it and unlocks the confirm button; confirming raises onConfirmDate but does not
 * close the popup.
 */
#include "game/gdpr/InputBirthDate.h"

#include <cstdio>

#include "game/gdpr/BWDatePickerDialog.h"
#include "game/gdpr/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace TillowPackage::GDPR {

int32_t InputBirthDate::GetAge(const DateTime& date) {
    DateTime today = LocalTime::Now();
    int32_t age = today.year - date.year;
    // Takes a year off while this year's birthday is still ahead: born on 15 June 2008, a player
    // is 15 on 14 June 2024 and 16 the next day. A future date can give a negative age.
    if (today.month < date.month || (today.month == date.month && today.day < date.day)) --age;
    return age;
}

std::string InputBirthDate::FormatDate(const DateTime& date) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", date.month, date.day, date.year);
    return buffer;
}

void InputBirthDate::Start() {
    if (selectDateButton)
        selectDateButton->onClick += MakeAction(this, &InputBirthDate::OnClickSelectDateButton);
    if (confirmButton) confirmButton->onClick += MakeAction(this, &InputBirthDate::OnClickComfirmButton);
    UpdateComfirmButton();
    if (defaultDateObj) defaultDateObj->SetActive(true);
    if (dateText) dateText->SetEnabled(false);
}

void InputBirthDate::ShowDatePicker() {
    // Tests the Ref to the last dialog, so a new picker can open once that one is gone.
    if (picker_) return;  // one picker at a time
    const Settings* s = Settings::instance();
    if (!s || !s->DatePickerPrefab()) return;
    SceneObject* copy = Instantiate(*s->DatePickerPrefab(), gameObject());
    auto* dialog = copy->GetComponent<BWDatePickerDialog>();
    if (!dialog) {
        Destroy(copy);
        return;
    }
    copy->SetActive(true);
    dialog->OnSelectedDatePicker += MakeDelegate(this, &InputBirthDate::OnSelectedDatePicker);
    picker_ = dialog;
}

void InputBirthDate::OnSelectedDatePicker(const DateTime& date) {
    selectedDate = date;
    if (defaultDateObj) defaultDateObj->SetActive(false);
    if (dateText) {
        dateText->SetText(FormatDate(date));
        dateText->SetEnabled(true);
    }
    // Set before UpdateComfirmButton, which reads it to unlock the button.
    isSelectedDate = true;
    UpdateComfirmButton();
}

void InputBirthDate::UpdateComfirmButton() {
    if (confirmButton) confirmButton->interactable = isSelectedDate;
}

void InputBirthDate::OnClickComfirmButton() {
    // Tested here too, because GDPRAutoAnswer calls this method directly and so bypasses the
    // button's interactable state.
    if (isSelectedDate) onConfirmDate(selectedDate);
}

}  // namespace TillowPackage::GDPR
