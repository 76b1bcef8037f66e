#pragma once
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {

class ScrollRect;
class SceneObject;

// A vertical list of any number of rows over the ScrollRect on the same object, drawn with a
// small pool of copies of itemTemplate: only the rows in view, and one more at each end, have an
// item. As the list scrolls, items that leave the view are moved to the rows coming in and bound
// again through bindItem. The content's height follows the row count; items are anchored across
// the content's width, itemHeight tall, spacing apart, starting paddingTop below its top.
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

    int rowCount() const { return rowCount_; }
    void SetRowCount(int rows);
    // Binds every item in view again (the rows' data changed).
    void Refresh();
    // Scrolls so that the row is at the top of the view (or as near as the end allows).
    void ScrollToRow(int row);
    // The item showing a row; nullptr when the row is out of view.
    SceneObject* ItemForRow(int row) const;
    size_t poolSize() const { return pool_.size(); }

    void LateUpdate() override;

private:
    ScrollRect* Scroll() const;
    // Gives the rows in view an item, binding those whose row changed (all when `rebind`).
    void Layout(bool rebind);

    int rowCount_ = 0;
    struct Slot {
        Ref<SceneObject> item;
        int row = -1;
    };
    std::vector<Slot> pool_;
};

}  // namespace platform
