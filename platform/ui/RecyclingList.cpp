/*
 * Shows a long list through a few items by working out which rows the view covers and handing them
 * the items of rows that left. Layout does this work and is called again after each change of row
 * count or scroll position; it sets the content's height, fills the pool, assigns rows to slots
 * and then scales the items. Positions are compared in canvas units with y pointing up, so
 * scrolling down the list raises the content's top above the view's top. A slot with row -1 is
 * spare, and its item is inactive.
 */
#include "platform/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnapper.h"

namespace platform {

// Copies the settings only. The row count, the pool and the onInitialized handlers start afresh,
// so the copy makes its own items and shows no rows until SetRowCount is called on it.
RecyclingList::RecyclingList(const RecyclingList& o)
    : Behaviour(o),
      itemTemplate(o.itemTemplate),
      itemHeight(o.itemHeight),
      spacing(o.spacing),
      paddingTop(o.paddingTop),
      paddingBottom(o.paddingBottom),
      bindItem(o.bindItem),
      scaleEffectAmount(o.scaleEffectAmount),
      scaleEffectExponent(o.scaleEffectExponent) {}

ScrollRect* RecyclingList::Scroll() const { return owner().GetComponent<ScrollRect>(); }

RectTransform* RecyclingList::View() const {
    ScrollRect* scroll = Scroll();
    if (!scroll) return nullptr;
    return scroll->viewport ? scroll->viewport.get() : owner().GetComponent<RectTransform>();
}

// Counts the slots that hold a row, including the extra ones laid out just beyond the view's
// edges.
int RecyclingList::visibleItemCount() const {
    int n = 0;
    for (const Slot& s : pool_)
        if (s.item && s.row >= 0) ++n;
    return n;
}

bool RecyclingList::dragging() const {
    ScrollRect* scroll = Scroll();
    return scroll && scroll->dragging();
}

Vec2 RecyclingList::velocity() const {
    if (auto* snapper = owner().GetComponent<ScrollSnapper>(); snapper && snapper->snapping())
        return {0, snapper->speed()};
    ScrollRect* scroll = Scroll();
    return scroll ? scroll->velocity() : Vec2{};
}

// A negative count becomes 0. The items in use are bound again even when the count is the same,
// since the data behind the rows may differ.
void RecyclingList::SetRowCount(int rows) {
    rowCount_ = std::max(0, rows);
    Layout(true);
}

void RecyclingList::Refresh() { Layout(true); }

void RecyclingList::ScrollToRow(int row) {
    ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->content) return;
    Layout(false);  // the content's height must be current
    RectTransform* content = scroll->content.get();
    RectTransform* view = scroll->viewport ? scroll->viewport.get() : owner().GetComponent<RectTransform>();
    if (!view) return;
    Rect c = content->canvasRect(), v = view->canvasRect();
    // The content's top must lie as far above the view's top as the row lies below the content's
    // top. With no top padding, items 100 high and spacing 10, row 3 needs 330.
    float wantTop =
        v.y + v.height + paddingTop +
        static_cast<float>(std::clamp(row, 0, std::max(0, rowCount_ - 1))) * (itemHeight + spacing);
    // Stopped first, so that a glide under way does not carry the list on from the new place.
    scroll->StopMovement();
    scroll->ScrollBy({0, wantTop - (c.y + c.height)});
    // The content has moved, so the items are given their new rows at once instead of at the next
    // LateUpdate.
    Layout(false);
}

void RecyclingList::ScrollTo(int row, float offset, float pivot) {
    ScrollRect* scroll = Scroll();
    RectTransform* view = View();
    if (!scroll || !scroll->content || !view || rowCount_ <= 0) return;
    // A snap still running would pull the list away from the requested place.
    if (auto* snapper = owner().GetComponent<ScrollSnapper>()) snapper->Cancel();
    Layout(false);  // the content's height must be current
    Rect c = scroll->content->canvasRect(), v = view->canvasRect();
    float rowTop =
        paddingTop + static_cast<float>(std::clamp(row, 0, rowCount_ - 1)) * (itemHeight + spacing);
    // Content top that puts the row's pivot at the view's offset point.
    float wantTop = v.y + v.height - offset * v.height + rowTop + pivot * itemHeight;
    // For a view 600 high, row 5, a stride of 110, items 100 high, no padding, and offset and
    // pivot 0.5, the content's top goes 300 above the view's top: -300 + 550 + 50.
    scroll->StopMovement();
    scroll->ScrollBy({0, wantTop - (c.y + c.height)});
    Layout(false);
}

// Computed from the row number alone, so it also works for rows without an item; the result is
// below 0 or above 1 for a middle outside the view.
float RecyclingList::RowOffset(int row) const {
    ScrollRect* scroll = Scroll();
    RectTransform* view = View();
    if (!scroll || !scroll->content || !view) return 0;
    Rect c = scroll->content->canvasRect(), v = view->canvasRect();
    if (v.height <= 0) return 0;
    float middle =
        (c.y + c.height) - paddingTop - static_cast<float>(row) * (itemHeight + spacing) - itemHeight / 2;
    return (v.y + v.height - middle) / v.height;
}

int RecyclingList::RowNearest(float offset) const {
    ScrollRect* scroll = Scroll();
    RectTransform* view = View();
    if (!scroll || !scroll->content || !view || rowCount_ <= 0) return -1;
    Rect c = scroll->content->canvasRect(), v = view->canvasRect();
    float stride = itemHeight + spacing;
    if (stride <= 0) return 0;
    float point = (c.y + c.height) - (v.y + v.height - offset * v.height);  // down from the content's top
    // Taking off half an item makes whole numbers fall on the rows' middles, so rounding picks the
    // nearest. A point 600 down with a stride of 110, items 100 high and no padding gives 550 /
    // 110, row 5.
    int row = static_cast<int>(std::lround((point - paddingTop - itemHeight / 2) / stride));
    return std::clamp(row, 0, rowCount_ - 1);
}

SceneObject* RecyclingList::ItemForRow(int row) const {
    // The test for row >= 0 keeps a request for -1 from matching a spare slot.
    for (const Slot& s : pool_)
        if (s.row == row && s.row >= 0) return s.item.get();
    return nullptr;
}

void RecyclingList::Start() {
    Layout(false);
    // Set after the first layout and before the event, so handlers find the items in place and
    // initialized() true.
    initialized_ = true;
    onInitialized();
}

void RecyclingList::LateUpdate() {
    ScrollRect* scroll = Scroll();
    auto* snapper = owner().GetComponent<ScrollSnapper>();
    // The snapper steps before the layout, so the rows match the position it leaves. It runs on
    // unscaled time and so does not follow the game's time scale.
    if (scroll && snapper && snapper->enabled()) snapper->Step(*this, *scroll, Time::unscaledDeltaTime());
    Layout(false);
}

void RecyclingList::ApplyScaleEffect() {
    RectTransform* view = View();
    if (!view) return;
    Rect v = view->canvasRect();
    float half = v.height / 2;
    for (Slot& s : pool_) {
        if (!s.item || s.row < 0) continue;
        float scale = 1;
        if (scaleEffectAmount != 0 && half > 0) {
            // d is 0 at the view's middle and 1 at its edges or beyond. With amount 0.2, a row at
            // offset 0.75 has d 0.5 and gets scale 0.9 for exponent 1, or 0.85 for exponent 2. The
            // clamp also keeps the base of pow from going negative.
            float d = std::clamp(std::fabs(RowOffset(s.row) - 0.5f) * v.height / half, 0.f, 1.f);
            scale = 1 - scaleEffectAmount * (1 - std::pow(1 - d, scaleEffectExponent));
        }
        // Written even without an effect, so items return to full size when the amount is set back
        // to 0; a scale set on the item's root by the template or bindItem is overwritten.
        s.item->localScale = {scale, scale, 1};
    }
}

void RecyclingList::Layout(bool rebind) {
    ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->content) return;
    RectTransform* content = scroll->content.get();
    RectTransform* view = scroll->viewport ? scroll->viewport.get() : owner().GetComponent<RectTransform>();
    if (!view) return;
    float stride = itemHeight + spacing;
    float height = paddingTop + paddingBottom + static_cast<float>(rowCount_) * itemHeight +
                   static_cast<float>(std::max(0, rowCount_ - 1)) * spacing;
    // The height must be set before the rectangles are read below, because the content's top may
    // depend on it.
    content->SetSize(1, height);

    Rect c = content->canvasRect(), v = view->canvasRect();
    // One more than the rounded-up count covers a row cut at both edges, and another gives the
    // spare row. A view 600 high with a stride of 110 gives 6 + 2 = 8.
    int visible = stride > 0 ? static_cast<int>(std::ceil(v.height / stride)) + 2 : 0;
    int wanted = std::min(rowCount_, visible);
    // Items destroyed elsewhere are dropped here; the loop over the slots below uses each item
    // without a null test.
    std::erase_if(pool_, [](const Slot& s) { return !s.item; });
    while (static_cast<int>(pool_.size()) < wanted && itemTemplate) {
        SceneObject* item = Instantiate(*itemTemplate, &content->owner());
        if (!item->GetComponent<RectTransform>()) item->AddComponent<RectTransform>();
        pool_.push_back({Ref<SceneObject>(item), -1});
    }

    // Rows from the one at the view's top edge, less one above it.
    float scrolled = (c.y + c.height) - (v.y + v.height) - paddingTop;
    int first = stride > 0 ? static_cast<int>(std::floor(scrolled / stride)) - 1 : 0;
    // Near the end the window stops at the last full pool: 20 rows and 8 items give a first row of
    // at most 12. Above the list's top it stays at 0.
    first = std::clamp(first, 0, std::max(0, rowCount_ - static_cast<int>(pool_.size())));
    int last = std::min(rowCount_, first + static_cast<int>(pool_.size()));

    auto inRange = [&](int row) { return row >= first && row < last; };
    // Collected before slots change rows. The pool has at least as many slots as the window has
    // rows, so the slots outside the window suffice for the missing rows, and no row gets two
    // items.
    std::vector<int> missing;
    for (int row = first; row < last; ++row)
        if (!ItemForRow(row)) missing.push_back(row);
    size_t next = 0;
    for (Slot& s : pool_) {
        bool keep = inRange(s.row);
        if (!keep) s.row = next < missing.size() ? missing[next++] : -1;
        SceneObject* item = s.item.get();
        item->SetActive(s.row >= 0);
        if (s.row < 0) continue;
        auto* rt = item->GetComponent<RectTransform>();
        // Anchored to the content's top edge across its full width, with the pivot at the item's
        // top centre, so the offset below is the row's distance down: row 3 at a stride of 110
        // sits at -330 without padding.
        rt->SetAnchors({0, 1}, {1, 1});
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, itemHeight};
        rt->SetAnchoredPosition({0, -(paddingTop + static_cast<float>(s.row) * stride)});
        // A row that keeps its item is not bound again while scrolling. bindItem runs inside the
        // loop over pool_, so it must not call SetRowCount, Refresh or the scroll methods, which
        // lay out the same pool.
        if ((rebind || !keep) && bindItem) bindItem(*item, s.row);
    }
    ApplyScaleEffect();
}

}  // namespace platform
