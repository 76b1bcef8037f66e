/*
 * Polls the keyboard's height and moves the panel's bottom anchor only when that height changes.
 * Awake must measure the panel first, since moving the anchor can change its size.
 */
#include "framework/util/HCKeyboadInputField.h"

#include <algorithm>

#include "framework/util/HCMobileKeyboardUtility.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"

namespace HALCY::Common {

void HCKeyboadInputField::Awake() {
    if (!rectTransform) rectTransform = gameObject()->GetComponent<platform::RectTransform>();
    if (rectTransform) OriginHeight = rectTransform->size().y;
}

void HCKeyboadInputField::Update() {
    platform::RectTransform* rect = rectTransform.get();
    if (!rect) return;
    const int height = HCMobileKeyboardUtility::Height();
    if (height == _kbHeight) return;
    _kbHeight = height;
    bVisibleVK = height > 0;
    if (!bVisibleVK) {
        rect->anchorMin.y = 0;
        return;
    }
    // The keyboard's height is in screen pixels, the panel's in canvas units.
    const platform::Canvas* canvas = rect->canvas();
    const float panelPixels = OriginHeight * (canvas ? canvas->scaleFactor() : 1.0f);
    const float screen = static_cast<float>(platform::Screen::height());
    // On a 2000-pixel screen, an 800-pixel keyboard and a 100-unit panel at scale 2 give (800 -
    // 60) / 2000 = 0.37. The clamp stops a very low keyboard from giving a negative anchor.
    rect->anchorMin.y = std::clamp((static_cast<float>(height) - 0.3f * panelPixels) / screen, 0.0f, 1.0f);
}

}  // namespace HALCY::Common
