#pragma once
#include <cstdint>

#include "framework/ui/HCUIPopup.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/device/LocalTime.h"

namespace platform {
class Button;
class SceneObject;
class Text;
}  // namespace platform

namespace TillowPackage::GDPR {

class BWDatePickerDialog;

// The birth-date popup: a field that opens the date picker and shows the picked date, and a
// confirm button that hands the date on.
class InputBirthDate : public HALCY::Common::HCUIPopup {
    JB_COMPONENT(InputBirthDate)
public:
    using ConfirmDateDelegate = platform::Event<const platform::DateTime&>;

    InputBirthDate() = default;
    InputBirthDate(const InputBirthDate& o)
        : HCUIPopup(o),
          defaultDateObj(o.defaultDateObj),
          dateText(o.dateText),
          selectDateButton(o.selectDateButton),
          confirmButton(o.confirmButton) {}

    platform::Ref<platform::SceneObject> defaultDateObj;
    platform::Ref<platform::Text> dateText;
    platform::Ref<platform::Button> selectDateButton;
    platform::Ref<platform::Button> confirmButton;
    ConfirmDateDelegate onConfirmDate;
    platform::DateTime selectedDate;
    bool isSelectedDate = false;

    // Whole years completed by today's local date.
    static int32_t GetAge(const platform::DateTime& date);
    // "MM/dd/yyyy".
    static std::string FormatDate(const platform::DateTime& date);

    void OnClickSelectDateButton() { ShowDatePicker(); }
    void ShowDatePicker();
    void OnClickComfirmButton();
    void OnSelectedDatePicker(const platform::DateTime& date);
    void UpdateComfirmButton();
    // The picker now open over the popup, if any.
    BWDatePickerDialog* OpenPicker() const { return picker_.get(); }

    void Start() override;

private:
    platform::Ref<BWDatePickerDialog> picker_;
};

}  // namespace TillowPackage::GDPR
