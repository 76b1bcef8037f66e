#pragma once
#include <climits>
#include <map>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class RectTransform;
class ScrollRect;
}  // namespace platform

namespace HALCY::Common {

class HCConsoleLogItem;
class HCConsoleLogManager;

// The console's list: only the rows in the viewport (and one unit beyond each edge) have a row
// view, taken from and given back to the manager's pool. One row at a time can be selected: it
// grows to show its whole text and the rows after it move down by the extra height.
class HCConsoleLogRecycledListView : public platform::Behaviour {
    JB_COMPONENT(HCConsoleLogRecycledListView)
public:
    platform::Ref<platform::RectTransform> transformComponent;  // the list content
    platform::Ref<platform::RectTransform> viewportTransform;
    platform::Color logItemNormalColor1{0.16f, 0.16f, 0.18f, 1};
    platform::Color logItemNormalColor2{0.2f, 0.2f, 0.23f, 1};
    platform::Color logItemSelectedColor{0.18f, 0.33f, 0.55f, 1};

    platform::Ref<HCConsoleLogManager> manager;
    platform::Ref<platform::ScrollRect> scrollView;
    float logItemHeight = 0;
    float _1OverLogItemHeight = 0;
    float viewportHeight = 0;
    int indexOfSelectedLogEntry = INT_MAX;
    float positionOfSelectedLogEntry = 3.4e38f;
    float heightOfSelectedLogEntry = 0;
    float deltaHeightOfSelectedLogEntry = 0;
    std::map<int, platform::Ref<HCConsoleLogItem>> logItemsAtIndices;
    int currentTopIndex = -1;
    int currentBottomIndex = -1;

    void Initialize(HCConsoleLogManager* manager, float logItemHeight);
    // The rows changed: the content's height follows, then the views (every shown row's
    // content too with updateAllVisibleItemContents).
    void OnLogEntriesUpdated(bool updateAllVisibleItemContents);
    // The first `count` rows went away (the oldest entries were dropped).
    void OnRowsRemovedFromTop(int count);
    void OnLogItemClicked(HCConsoleLogItem& item);
    void SelectAndFocusOnLogItemAtIndex(int itemIndex);
    void OnViewportHeightChanged();
    // The selected row's view; nullptr when nothing is selected or it is out of view.
    HCConsoleLogItem* GetSelectedLogItem() const;
    float ItemHeight() const { return logItemHeight; }
    float SelectedItemHeight() const { return heightOfSelectedLogEntry; }
    // Whether the list is scrolled to its end (the newest row).
    bool AtBottom() const;

private:
    void Deselect();
    void UpdateItemsInTheList(bool updateAll);
    void CalculateContentHeight();
    void ReleaseAll();
    void Release(int row);
    void CreateLogItemAtIndex(int row);
    void ColorLogItem(HCConsoleLogItem& item, int row) const;
    float RowTop(int row) const;
};

}  // namespace HALCY::Common
