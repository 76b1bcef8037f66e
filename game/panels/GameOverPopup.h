/*
 * Supplies the hiding step that the timed end banner leaves open.
 */
#pragma once
#include "game/panels/EndBannerPopup.h"

// The game-over banner.
class GameOverPopup : public EndBannerPopup {
    JB_COMPONENT(GameOverPopup)
protected:
    void HideBanner() override;
};
