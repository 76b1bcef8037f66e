#pragma once

namespace platform {

// What game code asks before treating a touch as a play-field touch.
class UIInput {
public:
    // The pointer (finger 0, else the first touch) is over an interface raycast target now.
    static bool IsPointerOverUI();
    // The pointer's touch this frame began on the interface (in any phase up to and including
    // its end): it belongs to the interface, not to the play field.
    static bool pointerConsumedThisFrame();
};

}  // namespace platform
