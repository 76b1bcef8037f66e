#pragma once
#include "game/BasePopup.h"

// The game-over banner: stands 2 seconds (or until pressed), then opens the result.
class GameOverPopup : public BasePopup {
    JB_COMPONENT(GameOverPopup)
public:
    void InitUI();
    void OnClickBtn();
    void OnNextStep();
};
