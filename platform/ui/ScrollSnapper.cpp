/*
 * Eases a scroll view until the list row nearest the middle is centred. Step drops the snap during
 * a drag, advances one that is running, and otherwise starts one when the list is slow enough.
 * Movement goes through ScrollBy, so the content's edges still hold.
 */
#include "platform/ui/ScrollSnapper.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"

namespace platform {
namespace {

float ContentTop(const ScrollRect& scroll) {
    Rect c = scroll.content->canvasRect();
    return c.y + c.height;
}

}  // namespace

void ScrollSnapper::Cancel() {
    snapping_ = false;
    speed_ = 0;
}

void ScrollSnapper::Step(RecyclingList& list, ScrollRect& scroll, float dt) {
    if (!scroll.content) return;
    if (scroll.dragging()) {
        Cancel();
        restedAt_.reset();
        return;
    }
    if (snapping_) {
        elapsed_ += dt;
        float u = snapDuration > 0 ? std::min(1.f, elapsed_ / snapDuration) : 1.f;
        float left = 1 - u;
        // Cubic ease-out: at half time left is 0.5 and want is 0.875 of the distance. Only the
        // difference from moved_ is sent on.
        float want = distance_ * (1 - left * left * left);
        scroll.ScrollBy({0, want - moved_});
        moved_ = want;
        speed_ = snapDuration > 0 ? distance_ * 3 * left * left / snapDuration : 0;
        if (u >= 1) {
            Cancel();
            // An edge may have stopped the snap short; remembering this spot keeps the same snap
            // from starting again.
            restedAt_ = ContentTop(scroll);
        }
        return;
    }
    if (std::fabs(scroll.velocity().y) >= snapWhenSpeedLessThan) return;
    int row = list.RowNearest(0.5f);
    if (row < 0) return;
    if (restedAt_ && std::fabs(*restedAt_ - ContentTop(scroll)) < 1e-3f) return;  // an end held it off
    RectTransform* view = scroll.viewport ? scroll.viewport.get() : owner().GetComponent<RectTransform>();
    if (!view) return;
    // A row at 0.75 of a 400-unit view gives 100 units up.
    float off = (list.RowOffset(row) - 0.5f) * view->canvasRect().height;
    scroll.StopMovement();
    if (std::fabs(off) <= snapAllowedError * list.itemHeight) return;
    snapping_ = true;
    elapsed_ = 0;
    moved_ = 0;
    distance_ = off;
    speed_ = snapDuration > 0 ? distance_ * 3 / snapDuration : 0;
    restedAt_.reset();
}

}  // namespace platform
