/*
 * Turns a recycling list into one wheel of numbers or month names. Awake prepares the list and
 * installs a binder, which writes an item's value into its cell through UpdateViewsHolder. Each
 * LateUpdate asks RestingIndex for the middle item and, when its value is new, stores it and
 * raises OnSelectedValueChanged. Labels and selection both compute startNumber + index * increment
 * from _params, so these formulas must stay alike.
 */
#include "game/gdpr/BWDateTimePickerAdapter.h"

#include <cmath>

#include "game/gdpr/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace TillowPackage::GDPR {

std::string MyParams::ConvertToMonthName(int month) {
    static const char* const kNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

void DatePickerViewHolder::CollectViews() { dateText = root ? root->GetComponent<Text>() : nullptr; }

RecyclingList* BWDateTimePickerAdapter::list() const { return owner().GetComponent<RecyclingList>(); }

Canvas* BWDateTimePickerAdapter::GetCanvas() {
    if (!_canvas) _canvas = owner().GetComponentInParent<Canvas>();
    return _canvas.get();
}

RectTransform* BWDateTimePickerAdapter::GetCavasRectTransform() {
    if (!_canvasRectTransform)
        if (Canvas* c = GetCanvas()) _canvasRectTransform = c->gameObject()->GetComponent<RectTransform>();
    return _canvasRectTransform.get();
}

void BWDateTimePickerAdapter::Awake() {
    RecyclingList* l = list();
    if (!l) return;
    // The template's content may carry placeholder cells.
    if (auto* scroll = owner().GetComponent<ScrollRect>(); scroll && scroll->content) {
        for (SceneObject* p : scroll->content->owner().children()) DestroyImmediate(p);
    }
    if (const Settings* s = Settings::instance(); s && s->DatePickerCellPrefab())
        l->itemTemplate = s->DatePickerCellPrefab();
    // The first and the last item can reach the middle of the view.
    float pad = std::floor(2 * l->itemHeight);
    // Added to the padding already set on the list: an item height of 45.3 gives floor(90.6) = 90
    // more at each end.
    l->paddingTop += pad;
    l->paddingBottom += pad;
    l->scaleEffectAmount = 0.1f;
    l->scaleEffectExponent = 50;
    // The holder is built anew for each bind, so no state stays with a cell when the list reuses
    // it for another row.
    l->bindItem = [this](SceneObject& item, int row) {
        DatePickerViewHolder holder{&item, nullptr, row};
        holder.CollectViews();
        UpdateViewsHolder(holder);
    };
}

void BWDateTimePickerAdapter::UpdateViewsHolder(DatePickerViewHolder& holder) const {
    if (!holder.dateText) return;
    // With startNumber 1 and increment 1, item 2 gives 3, shown as "3" or, on a month wheel, as
    // "MAR".
    int value = _params.startNumber + holder.itemIndex * _params.increment;
    holder.dateText->SetText(_params.type == MyParams::ValueType::Month ? MyParams::ConvertToMonthName(value)
                                                                        : std::to_string(value));
}

void BWDateTimePickerAdapter::ResetItems(int count) {
    if (RecyclingList* l = list()) l->SetRowCount(count);
}

int BWDateTimePickerAdapter::GetItemsCount() const {
    RecyclingList* l = list();
    return l ? l->rowCount() : 0;
}

void BWDateTimePickerAdapter::ScrollToCentre(int itemIndex) {
    if (RecyclingList* l = list()) l->ScrollTo(itemIndex, 0.5f, 0.5f);
}

int BWDateTimePickerAdapter::RestingIndex() const {
    RecyclingList* l = list();
    if (!l || !l->initialized() || l->visibleItemCount() == 0 || l->dragging()) return -1;
    // The speed reader is created by the first LateUpdate, so until then the wheel counts as not
    // resting.
    if (!_GetSignedAbstractSpeed || _GetSignedAbstractSpeed() != 0) return -1;
    return l->RowNearest(0.5f);
}

// Stays false between the wheel coming to rest and the LateUpdate that takes its value, so a
// caller never sees a settled wheel with an old selection.
bool BWDateTimePickerAdapter::IsSettled() const {
    int index = RestingIndex();
    return index >= 0 && selectedValue_ == _params.startNumber + index * _params.increment;
}

void BWDateTimePickerAdapter::LateUpdate() {
    RecyclingList* l = list();
    if (!l) return;
    // The wheels scroll vertically; a horizontal one would read its x speed.
    if (!_GetSignedAbstractSpeed) {
        auto* scroll = owner().GetComponent<ScrollRect>();
        bool horizontal = scroll && scroll->horizontal && !scroll->vertical;
        // The stored function holds a Ref and tests it on each call, so it reads a speed of 0 once
        // the list is gone.
        Ref<RecyclingList> ref(l);
        _GetSignedAbstractSpeed = [ref, horizontal] {
            if (!ref) return 0.f;
            return horizontal ? ref->velocity().x : ref->velocity().y;
        };
    }
    int index = RestingIndex();
    if (index < 0) return;
    int value = _params.startNumber + index * _params.increment;
    if (value == selectedValue_) return;
    // Stored before the event is raised, so a listener that reads SelectedValue gets the new
    // value.
    selectedValue_ = value;
    OnSelectedValueChanged(value);
}

}  // namespace TillowPackage::GDPR
