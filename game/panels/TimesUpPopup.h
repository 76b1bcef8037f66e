#pragma once
#include "game/BasePopup.h"

// The time's-up banner: stands 2 seconds (or until pressed), then opens the result.
class TimesUpPopup : public BasePopup {
    JB_COMPONENT(TimesUpPopup)
public:
    void InitUI();
    void OnClickBtn();
    void OnNextStep();
};
