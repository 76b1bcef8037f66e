#pragma once
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/device/LocalTime.h"

namespace platform {
class Button;
}

namespace TillowPackage::GDPR {

class BWDateTimePickerAdapter;

// Three wheels, year, month and day, that never offer a day after today; Done reports the date
// they rest on, Cancel and the back key close it with nothing.
class BWDatePickerDialog : public platform::Behaviour {
    JB_COMPONENT(BWDatePickerDialog)
public:
    BWDatePickerDialog() = default;
    BWDatePickerDialog(const BWDatePickerDialog& o)
        : Behaviour(o),
          YearAdapter(o.YearAdapter),
          MonthAdapter(o.MonthAdapter),
          DayAdapter(o.DayAdapter),
          cancleButton(o.cancleButton),
          doneButton(o.doneButton) {}

    platform::Ref<BWDateTimePickerAdapter> YearAdapter, MonthAdapter, DayAdapter;
    platform::Ref<platform::Button> cancleButton, doneButton;
    std::array<platform::Ref<BWDateTimePickerAdapter>, 3> AllAdapters;
    int _initializedAdapters = 0;
    platform::DateTime nowDate;
    platform::Event<const platform::DateTime&> OnSelectedDatePicker;

    // The wheels' values as year, month and day (zeros before they first rest).
    platform::DateTime SelectedDate() const;
    // The wheels all rest on values that make a real date.
    bool HasValidDate() const;
    void OnClickCancle();
    void OnClickDone();
    void InitDate();
    int GetValidMonths(int year) const;
    int GetValidDays(int year, int month) const;
    void OnYearChanged(int year);
    void OnMonthChanged(int month);
    void OnAdapterInitialized();
    void OnAllAdapterInitialized() { InitDate(); }
    void RegistOnSelectedEvent();
    void SetSnapper();

    void Awake() override;
    void Start() override;
    // The back key cancels the picker (it is not a popup of the stack).
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnListInitialized();
};

}  // namespace TillowPackage::GDPR
