#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {
class Camera;
}

namespace HALCY::Common {

// Sizes the camera on its object to the 750 x 1334 design inside the safe area: a screen wider
// than the design is pillarboxed, one taller than MaxHeight allows is centred, and a band of
// BannerHeight pixels at the bottom can be kept free for a banner. Runs when asked (Resolution),
// for example once the banner height is known; it replaces the camera's own letterbox.
class HCCameraResolution : public platform::Behaviour {
    JB_COMPONENT(HCCameraResolution)
public:
    float Width = 750;
    float Height = 1334;
    float MaxHeight = 1500;
    bool UseBannerHeight = true;
    int BannerHeight = 0;

    // Nothing when the screen or the safe area has no size.
    virtual void Resolution();

protected:
    virtual void LogLine(const std::string& line);
    // The camera's half-height as authored, taken on the first fit so refits do not compound.
    float DesignHalfHeight(const platform::Camera& camera);

private:
    float designHalfHeight_ = 0;
};

// The banner variant: keeps the camera's authored half-width (and moves it by adaptPosition as
// the half-height changes) when maintainWidth is set. Fits when created and on Resolution.
class HCCameraResolutionBanner : public HCCameraResolution {
    JB_COMPONENT(HCCameraResolutionBanner)
public:
    bool maintainWidth = false;
    int adaptPosition = 0;
    float _defaultWidth = 0, _defaultHeight = 0;
    platform::Vec3 _defaultCamPos;

    void Resolution(int bannerHeight) {
        BannerHeight = bannerHeight;
        Resolution();
    }
    void Resolution() override;
    void Awake() override;
};

// Picks the canvas scaler's match on its object from the safe area's aspect: height when the
// safe area is wider than the design, else width. Runs when created.
class HCCanvasCameraResolution : public platform::Behaviour {
    JB_COMPONENT(HCCanvasCameraResolution)
public:
    float Width = 750;
    float Height = 1334;

    void Awake() override;
};

}  // namespace HALCY::Common
