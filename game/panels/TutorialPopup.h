#pragma once
#include "game/panels/BasePopup.h"

// The Classic hand-tutorial overlay; its steps are driven by the play field.
class TutorialPopup : public BasePopup {
    JB_COMPONENT(TutorialPopup)
public:
    void TutorialStart() {}
};
