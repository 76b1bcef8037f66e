#pragma once
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class RectTransform;
class ScrollRect;
class SceneObject;

// A vertical list of any number of rows over the ScrollRect on the same object, drawn with a
// small pool of copies of itemTemplate: only the rows in view, and one more at each end, have an
// item. As the list scrolls, items that leave the view are moved to the rows coming in and bound
// again through bindItem. The content's height follows the row count; items are anchored across
// the content's width, itemHeight tall, spacing apart, starting paddingTop below its top.
// A ScrollSnapper on the same object brings the row nearest the view's middle to it once the
// list slows down; the scale effect shrinks items by their distance from the view's middle.
class RecyclingList : public Behaviour {
    JB_COMPONENT(RecyclingList)
public:
    RecyclingList() = default;
    RecyclingList(const RecyclingList& o);

    Ref<SceneObject> itemTemplate;  // a template or an inactive object; copied, never used itself
    float itemHeight = 100;
    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    std::function<void(SceneObject& item, int row)> bindItem;
    // Items at the view's middle keep their size; the others shrink by up to scaleEffectAmount,
    // sooner the larger scaleEffectExponent is. 0: no effect.
    float scaleEffectAmount = 0;
    float scaleEffectExponent = 1;
    Event<> onInitialized;  // once, at the first layout (its Start)

    bool initialized() const { return initialized_; }
    int rowCount() const { return rowCount_; }
    int visibleItemCount() const;
    bool dragging() const;
    // The list's speed in canvas units per second: its snap's while one runs, else the glide's.
    Vec2 velocity() const;
    void SetRowCount(int rows);
    // Binds every item in view again (the rows' data changed).
    void Refresh();
    // Scrolls so that the row is at the top of the view (or as near as the end allows).
    void ScrollToRow(int row);
    // Scrolls at once so that the point `pivot` down the row (0 its top, 1 its bottom) sits
    // `offset` down the view (0 its top, 1 its bottom), as near as the ends allow; stops any
    // glide or snap.
    void ScrollTo(int row, float offset, float pivot);
    // The row whose middle is nearest the point `offset` down the view; -1 with no rows.
    int RowNearest(float offset) const;
    // Where the row's middle is, as a share of the view's height down from its top.
    float RowOffset(int row) const;
    // The item showing a row; nullptr when the row is out of view.
    SceneObject* ItemForRow(int row) const;
    size_t poolSize() const { return pool_.size(); }

    void Start() override;
    void LateUpdate() override;

private:
    ScrollRect* Scroll() const;
    RectTransform* View() const;
    void ApplyScaleEffect();
    // Gives the rows in view an item, binding those whose row changed (all when `rebind`).
    void Layout(bool rebind);

    int rowCount_ = 0;
    bool initialized_ = false;
    struct Slot {
        Ref<SceneObject> item;
        int row = -1;
    };
    std::vector<Slot> pool_;
};

}  // namespace platform
