/*
 * An end banner that supplies only its own way of hiding.
 */
#pragma once
#include "game/panels/EndBannerPopup.h"

// The time's-up banner.
class TimesUpPopup : public EndBannerPopup {
    JB_COMPONENT(TimesUpPopup)
protected:
    void HideBanner() override;
};
