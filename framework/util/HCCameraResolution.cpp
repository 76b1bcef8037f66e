/*
 * Both camera fits take the same path: stop without a camera or a size, narrow the view if the
 * safe area is wider than the design, limit its height, then write the viewport. The orthographic
 * size is derived from the authored half-height, which DesignHalfHeight keeps from the first fit
 * because later fits overwrite the camera's value. The canvas class makes the matching choice for
 * the interface, once, when created.
 */
#include "framework/util/HCCameraResolution.h"

#include <algorithm>

#include "framework/log/HCLogUtility.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"

namespace HALCY::Common {
namespace {

// Guards the divisions by these sizes in the fits.
bool HasSize(const platform::Rect& safe) {
    return safe.width > 0 && safe.height > 0 && platform::Screen::width() > 0 &&
           platform::Screen::height() > 0;
}

}  // namespace

void HCCameraResolution::LogLine(const std::string& line) { HCLogUtility::Log(line); }

float HCCameraResolution::DesignHalfHeight(const platform::Camera& camera) {
    if (designHalfHeight_ <= 0) designHalfHeight_ = camera.orthographicSize;
    return designHalfHeight_;
}

void HCCameraResolution::Resolution() {
    auto* camera = gameObject()->GetComponent<platform::Camera>();
    const platform::Rect safe = platform::Device::safeArea();
    if (!camera || !HasSize(safe)) return;
    const float W = static_cast<float>(platform::Screen::width()),
                H = static_cast<float>(platform::Screen::height());
    float a = safe.width;
    const float b = safe.height;
    platform::Rect r = camera->rect;
    if (a / Width > b / Height) {
        // A 1500 x 1334 safe area gives a width of 750 * 1 / 1500 = 0.5 and x = 0.25; a then
        // becomes the 750 pixels left.
        r.width = Width * (b / Height) / a;
        r.x = (1 - r.width) / 2;
        a = r.width * a;
    }
    LogLine("Resolution bannerHeight = " + std::to_string(BannerHeight));
    const float d = UseBannerHeight ? static_cast<float>(BannerHeight) : 0.0f;
    const float e = Width / (d + MaxHeight);
    r.y = d / b;
    if (a / b < e) {
        // For a 750 x 1800 safe area and a 100 pixel banner, e = 750 / 1600, so the height is
        // (1600 - 100) / 1800 = 0.833. Half of the rest goes below: y = 0.056 + 0.056 = 0.111.
        r.height = (a / e - d) / b;
        r.y += std::max(0.0f, (1 - r.y - r.height) / 2);
    } else {
        r.height = 1 - r.y;
    }
    // This fit replaces the camera's own letterbox; the two would narrow the view twice.
    camera->keepReferenceAspect = false;
    camera->rect = r;
    // Keeps the design's width in view: half-height 6.67 means half-width 3.75, so a view of 750 x
    // 1500 pixels gets 1500 * 3.75 / 750 = 7.5.
    camera->orthographicSize = r.height * H * (DesignHalfHeight(*camera) / Height * Width / (r.width * W));
}

void HCCameraResolutionBanner::Awake() {
    if (auto* camera = gameObject()->GetComponent<platform::Camera>()) {
        // Taken before the first fit, which reads these values and may change the camera's size
        // and position.
        _defaultHeight = DesignHalfHeight(*camera);
        _defaultWidth = _defaultHeight * Width / Height;
        _defaultCamPos = gameObject()->localPosition;
    }
    Resolution();
}

void HCCameraResolutionBanner::Resolution() {
    auto* camera = gameObject()->GetComponent<platform::Camera>();
    const platform::Rect safe = platform::Device::safeArea();
    if (!camera || !HasSize(safe)) return;
    const float W = static_cast<float>(platform::Screen::width()),
                H = static_cast<float>(platform::Screen::height());
    float b = safe.width / W, c = safe.width, x = safe.x / W;
    const float e = safe.height / Height;
    if (c / Width > e) {
        c = Width * e;
        b = c / W;
        x = (1 - b) / 2;
    }
    const float g = UseBannerHeight ? static_cast<float>(BannerHeight) : 0.0f;
    const float h = safe.height / H - g / H;
    const float q = Width / MaxHeight;
    float aspect;
    camera->keepReferenceAspect = false;
    // Testing h first avoids dividing by zero when the banner takes up all the height.
    if (h > 0 && c / (h * H) >= q) {
        camera->rect = {x, safe.y / H + g / H, b, h};
        aspect = c / (h * H);
    } else {
        // Too tall: a 750 x 1800 screen, all of it safe, gets 750 / 0.5 / 1800 = 0.833 of the
        // height, centred on the screen.
        const float height = c / q / H;
        camera->rect = {x, (1 - height) / 2, b, height};
        aspect = q;
    }
    if (!maintainWidth || aspect <= 0) return;
    camera->orthographicSize = _defaultWidth / aspect;
    // Counted from the saved position, so repeated fits do not add up. If the half-height grows
    // from 6.67 to 7.5, adaptPosition 1 lowers the camera by 0.83 and keeps the top edge in place;
    // -1 keeps the bottom edge.
    gameObject()->localPosition.y =
        _defaultCamPos.y + (_defaultHeight - camera->orthographicSize) * static_cast<float>(adaptPosition);
}

void HCCanvasCameraResolution::Awake() {
    auto* scaler = gameObject()->GetComponent<platform::CanvasScaler>();
    const platform::Rect safe = platform::Device::safeArea();
    if (!scaler || !HasSize(safe)) return;
    // 1 matches height, 0 width: 1500 x 1334 compares 1 < 2 and gives 1, while 750 x 1624 compares
    // 1.22 < 1 and gives 0.
    scaler->matchWidthOrHeight = safe.height / Height < safe.width / Width ? 1.0f : 0.0f;
    // Off and on again, so the new match takes effect at once.
    scaler->SetEnabled(false);
    scaler->SetEnabled(true);
}

}  // namespace HALCY::Common
