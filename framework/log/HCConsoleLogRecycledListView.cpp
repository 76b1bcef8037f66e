/*
 * Shows a long log with only as many row views as the viewport needs. The scroll offset is turned
 * into a range of row indices; rows entering it take a view from the manager's pool and rows
 * leaving it give theirs back. Initialize() must come first, since all the geometry rests on the
 * row height it sets. The selected row's index, top and extra height are shared by the content
 * height, the row positions and the visible range, so they change together and the views are
 * rebuilt afterwards.
 */
#include "framework/log/HCConsoleLogRecycledListView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/log/HCConsoleLogItem.h"
#include "framework/log/HCConsoleLogManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace platform;

namespace HALCY::Common {
namespace {

// Top of the selected row while nothing is selected: it lies below any viewport, so
// UpdateItemsInTheList() skips its correction without a separate check.
constexpr float kNone = 3.4e38f;

}  // namespace

void HCConsoleLogRecycledListView::Initialize(HCConsoleLogManager* owner, float itemHeight) {
    manager = owner;
    // A height of zero or less becomes 1, which keeps the reciprocal below finite.
    logItemHeight = itemHeight > 0 ? itemHeight : 1;
    _1OverLogItemHeight = 1 / logItemHeight;
    if (!scrollView) scrollView = this->owner().GetComponentInParent<ScrollRect>();
    // The callback holds a Ref and tests it at each scroll event instead of relying on a raw this.
    if (ScrollRect* scroll = scrollView.get())
        scroll->onValueChanged += [self = Ref<HCConsoleLogRecycledListView>(this)](Vec2) {
            if (self) self->UpdateItemsInTheList(false);
        };
    OnViewportHeightChanged();
}

// Normalized position 0 is the end of the list; the small tolerance absorbs float rounding.
// Without a scroll view the list counts as being at its end.
bool HCConsoleLogRecycledListView::AtBottom() const {
    ScrollRect* scroll = scrollView.get();
    return !scroll || scroll->verticalNormalizedPosition() <= 0.000001f;
}

// Distance from the content's top to the row's top. With 40-unit rows and row 3 selected with 60
// extra, row 3 starts at 120 and row 5 at 200 + 60 = 260. With no selection the index is INT_MAX,
// so no row gets the extra.
float HCConsoleLogRecycledListView::RowTop(int row) const {
    float y = static_cast<float>(row) * logItemHeight;
    return row > indexOfSelectedLogEntry ? y + deltaHeightOfSelectedLogEntry : y;
}

void HCConsoleLogRecycledListView::CalculateContentHeight() {
    RectTransform* content = transformComponent.get();
    if (!content || !manager) return;
    float height = std::max(
        1.f, logItemHeight * static_cast<float>(manager->RowCount()) + deltaHeightOfSelectedLogEntry);
    content->SetSize(1, height);
}

void HCConsoleLogRecycledListView::OnLogEntriesUpdated(bool updateAllVisibleItemContents) {
    CalculateContentHeight();
    UpdateItemsInTheList(updateAllVisibleItemContents);
}

// The manager must have dropped the entries already, because the refresh at the end reads its row
// count and entries. Views are keyed by row index and those indices have just shifted, so all of
// them go back first. For count 3 and 40-unit rows, a selected row 5 becomes row 2 with its top at
// 80.
void HCConsoleLogRecycledListView::OnRowsRemovedFromTop(int count) {
    ReleaseAll();
    if (indexOfSelectedLogEntry != INT_MAX) {
        if (indexOfSelectedLogEntry < count) {
            Deselect();
        } else {
            indexOfSelectedLogEntry -= count;
            positionOfSelectedLogEntry = logItemHeight * static_cast<float>(indexOfSelectedLogEntry);
        }
    }
    // The rows still shown stay where they were on screen.
    if (RectTransform* content = transformComponent.get()) {
        Vec2 p = content->anchoredPosition();
        content->SetAnchoredPosition({p.x, std::max(0.f, p.y - logItemHeight * static_cast<float>(count))});
    }
    OnLogEntriesUpdated(true);
}

// Resets the selection fields as one set, then recolors the old row's view; the color depends on
// the index, so the reset has to come first. The view keeps its expanded size here, and the
// callers rebuild the views.
void HCConsoleLogRecycledListView::Deselect() {
    int old = indexOfSelectedLogEntry;
    indexOfSelectedLogEntry = INT_MAX;
    positionOfSelectedLogEntry = kNone;
    heightOfSelectedLogEntry = 0;
    deltaHeightOfSelectedLogEntry = 0;
    if (auto it = logItemsAtIndices.find(old); it != logItemsAtIndices.end() && it->second)
        ColorLogItem(*it->second, old);
}

// Clicking the selected row collapses it; clicking another moves the selection there.
void HCConsoleLogRecycledListView::OnLogItemClicked(HCConsoleLogItem& item) {
    const int row = item.entryIndex;
    const bool wasSelected = row == indexOfSelectedLogEntry;
    Deselect();
    if (!wasSelected && manager && row >= 0 && row < manager->RowCount()) {
        indexOfSelectedLogEntry = row;
        positionOfSelectedLogEntry = logItemHeight * static_cast<float>(row);
        // Measured while the item still belongs to this row, before ReleaseAll() returns it to the
        // pool. The lower bound keeps the extra height from going negative.
        heightOfSelectedLogEntry =
            std::max(logItemHeight, item.CalculateExpandedHeight(manager->EntryAtRow(row)));
        deltaHeightOfSelectedLogEntry = heightOfSelectedLogEntry - logItemHeight;
        manager->SetSnapToBottom(false);
    }
    // Position and size are set only when a view is created, so the views are released and made
    // again to move the rows below the selection.
    ReleaseAll();
    OnLogEntriesUpdated(true);
    if (manager) manager->ValidateScrollPosition();
}

void HCConsoleLogRecycledListView::SelectAndFocusOnLogItemAtIndex(int itemIndex) {
    if (!manager || itemIndex < 0 || itemIndex >= manager->RowCount()) return;
    if (itemIndex != indexOfSelectedLogEntry) {
        // Selecting needs a view to measure the row in.
        CreateLogItemAtIndex(itemIndex);
        if (auto it = logItemsAtIndices.find(itemIndex); it != logItemsAtIndices.end() && it->second)
            OnLogItemClicked(*it->second);
    }
    ScrollRect* scroll = scrollView.get();
    RectTransform* content = transformComponent.get();
    if (!scroll || !content) return;
    // Puts the row's top at the viewport's top, where 1 is the list's start and 0 its end. With H
    // 1000, V 400, 40-unit rows and row 10: a is 800, the divisor -600, and p = (200 + 400 - 800)
    // / -600 = 1/3, an offset of 400. Rows too near the end give a negative p, clamped to 0. The
    // divisor is zero when content and viewport are equally high.
    float H = content->size().y, V = viewportHeight;
    float a = H - V / 2;
    float divisor = V / 2 - a;
    float p = divisor == 0 ? 0.5f : (V / 2 + logItemHeight * static_cast<float>(itemIndex) - a) / divisor;
    scroll->SetVerticalNormalizedPosition(std::clamp(p, 0.f, 1.f));
    manager->SetSnapToBottom(false);
}

void HCConsoleLogRecycledListView::OnViewportHeightChanged() {
    if (RectTransform* view = viewportTransform.get()) viewportHeight = view->rect().height;
    UpdateItemsInTheList(false);
}

HCConsoleLogItem* HCConsoleLogRecycledListView::GetSelectedLogItem() const {
    auto it = logItemsAtIndices.find(indexOfSelectedLogEntry);
    return it == logItemsAtIndices.end() ? nullptr : it->second.get();
}

void HCConsoleLogRecycledListView::ReleaseAll() {
    // Release() erases from the map, so the keys are copied before the loop.
    std::vector<int> rows;
    for (auto& [row, item] : logItemsAtIndices) rows.push_back(row);
    for (int row : rows) Release(row);
    currentTopIndex = currentBottomIndex = -1;
}

void HCConsoleLogRecycledListView::Release(int row) {
    auto it = logItemsAtIndices.find(row);
    if (it == logItemsAtIndices.end()) return;
    if (HCConsoleLogItem* item = it->second.get(); item && manager) manager->PoolLogItem(*item);
    logItemsAtIndices.erase(it);
}

void HCConsoleLogRecycledListView::ColorLogItem(HCConsoleLogItem& item, int row) const {
    Image* background = item.image.get();
    if (!background) return;
    background->color = row == indexOfSelectedLogEntry ? logItemSelectedColor
                        : row % 2 == 1                 ? logItemNormalColor2
                                                       : logItemNormalColor1;
}

void HCConsoleLogRecycledListView::CreateLogItemAtIndex(int row) {
    if (!manager || logItemsAtIndices.count(row)) return;
    HCConsoleLogItem* item = manager->PopLogItem();
    // With no view to be had the row gets no map entry, and a later update tries again.
    if (!item) return;
    item->listView = this;
    if (RectTransform* rt = item->rectTransform.get()) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->pivot = {0, 1};
        rt->sizeDelta = {-2, row == indexOfSelectedLogEntry ? heightOfSelectedLogEntry : logItemHeight};
        rt->SetAnchoredPosition({1, -RowTop(row)});
    }
    item->SetContent(manager->EntryAtRow(row), row, row == indexOfSelectedLogEntry);
    ColorLogItem(*item, row);
    logItemsAtIndices[row] = item;
}

void HCConsoleLogRecycledListView::UpdateItemsInTheList(bool updateAll) {
    const int rows = manager ? manager->RowCount() : 0;
    if (rows == 0) {
        ReleaseAll();
        return;
    }
    RectTransform* content = transformComponent.get();
    float y = content ? content->anchoredPosition().y : 0;
    float top = y - 1, bottom = y + viewportHeight + 1;
    // The range below is computed as if every row had the plain height, so the selected row's
    // extra D is taken out of the edges first. With 40-unit rows, V 400, offset 300, P 120 and D
    // 60, the edges 299 and 701 become 239 and 641, giving rows 5 to 16.
    const float P = positionOfSelectedLogEntry, D = deltaHeightOfSelectedLogEntry;
    if (P <= bottom) {
        if (P <= top) {
            // The viewport may begin inside the expanded row. The limits P - 1 and top + 2 then
            // keep the selected row in the range, even when D is larger than the viewport.
            top = std::max(top - D, P - 1);
            bottom = std::max(bottom - D, top + 2);
        } else {
            bottom = std::max(bottom - D, P + 1);
        }
    }
    int first = std::max(0, static_cast<int>(top * _1OverLogItemHeight));
    int last = std::min(rows - 1, static_cast<int>(bottom * _1OverLogItemHeight));
    // Rows whose view has gone are released too, so that the loop below creates them afresh.
    std::vector<int> leaving;
    for (auto& [row, item] : logItemsAtIndices)
        if (row < first || row > last || !item) leaving.push_back(row);
    for (int row : leaving) Release(row);
    for (int row = first; row <= last; ++row) {
        auto it = logItemsAtIndices.find(row);
        if (it == logItemsAtIndices.end()) {
            CreateLogItemAtIndex(row);
        } else if (updateAll && it->second) {
            it->second->SetContent(manager->EntryAtRow(row), row, row == indexOfSelectedLogEntry);
            ColorLogItem(*it->second, row);
        }
    }
    currentTopIndex = first;
    currentBottomIndex = last;
}

}  // namespace HALCY::Common
