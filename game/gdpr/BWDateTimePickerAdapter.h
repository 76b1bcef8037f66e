#pragma once
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Canvas;
class RecyclingList;
class RectTransform;
class SceneObject;
class Text;
}  // namespace platform

namespace TillowPackage::GDPR {

// A wheel's parameters: item i shows startNumber + i * increment, as a number or a month name.
struct MyParams {
    enum class ValueType { Number = 0, Month = 1 };
    ValueType type = ValueType::Number;
    int startNumber = 1;
    int increment = 1;
    // "JAN" .. "DEC"; empty outside 1..12.
    static std::string ConvertToMonthName(int month);
};

// One visible cell of a wheel.
struct DatePickerViewHolder {
    platform::SceneObject* root = nullptr;
    platform::Text* dateText = nullptr;  // the text on the cell's root
    int itemIndex = -1;
    void CollectViews();
};

// One wheel of the date picker, over the RecyclingList (with its ScrollSnapper) on the same
// object. Once the wheel rests (let go and at exactly zero speed) the value of the item at the
// middle of its view becomes SelectedValue.
class BWDateTimePickerAdapter : public platform::Behaviour {
    JB_COMPONENT(BWDateTimePickerAdapter)
public:
    BWDateTimePickerAdapter() = default;
    BWDateTimePickerAdapter(const BWDateTimePickerAdapter& o) : Behaviour(o), _params(o._params) {}

    MyParams _params;
    platform::Event<int> OnSelectedValueChanged;

    int SelectedValue() const { return selectedValue_; }
    // Resting, with the value of the middle item taken.
    bool IsSettled() const;
    platform::RecyclingList* list() const;
    platform::Canvas* GetCanvas();
    platform::RectTransform* GetCavasRectTransform();

    void ResetItems(int count);
    int GetItemsCount() const;
    // The item's middle to the view's middle at once.
    void ScrollToCentre(int itemIndex);
    void UpdateViewsHolder(DatePickerViewHolder& holder) const;

    void Awake() override;
    void LateUpdate() override;

private:
    // The index of the item at the view's middle, or -1 while the wheel is not resting.
    int RestingIndex() const;

    int selectedValue_ = 0;
    platform::Ref<platform::Canvas> _canvas;
    platform::Ref<platform::RectTransform> _canvasRectTransform;
    std::function<float()> _GetSignedAbstractSpeed;
};

}  // namespace TillowPackage::GDPR
