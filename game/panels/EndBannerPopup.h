#pragma once
#include "game/panels/BasePopup.h"

// A banner over the play field at the end of a game: it stands 2 seconds (or until pressed),
// then opens the result and goes.
class EndBannerPopup : public BasePopup {
public:
    void InitUI();
    void OnClickBtn();
    void OnNextStep();

protected:
    virtual void HideBanner() = 0;
};
