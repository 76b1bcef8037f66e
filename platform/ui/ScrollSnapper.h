#pragma once
#include <optional>

#include "platform/core/Behaviour.h"

namespace platform {

class RecyclingList;
class ScrollRect;

// Brings the row nearest the middle of a RecyclingList's view (on the same object) to the
// middle once the list is let go and slower than snapWhenSpeedLessThan: an ease-out move of
// snapDuration seconds that ends at exactly zero speed. A row within snapAllowedError of a
// row's height from the middle counts as there already (the list is only stopped). A drag
// cancels the snap.
class ScrollSnapper : public Behaviour {
    JB_COMPONENT(ScrollSnapper)
public:
    float snapWhenSpeedLessThan = 200;  // canvas units per second
    float snapDuration = 0.4f;          // seconds
    float snapAllowedError = 0.01f;     // share of a row's height

    bool snapping() const { return snapping_; }
    float speed() const { return speed_; }  // of the running snap, canvas units per second up the content

    // Run by the list each frame, after the scroll view has moved and before items are laid.
    void Step(RecyclingList& list, ScrollRect& scroll, float dt);
    void Cancel();

private:
    bool snapping_ = false;
    float elapsed_ = 0;
    float distance_ = 0;  // the whole move, canvas units up the content
    float moved_ = 0;
    float speed_ = 0;
    std::optional<float> restedAt_;  // where the content's top was when a snap last ended
};

}  // namespace platform
