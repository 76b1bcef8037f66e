/*
 * Fits a rectangle to the usable part of the screen by turning pixels into anchor fractions.
 */
#include "game/panels/SafeArea.h"

#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/ui/RectTransform.h"

void SafeArea::Awake() {
    auto* rect = gameObject()->GetComponent<platform::RectTransform>();
    const platform::Rect safe = platform::Device::safeArea();
    const float w = static_cast<float>(platform::Screen::width()),
                h = static_cast<float>(platform::Screen::height());
    if (!rect || safe.width <= 0 || safe.height <= 0 || w <= 0 || h <= 0) return;
    // On a screen 2000 high, a safe area from 50 with height 1850 gives vertical anchors 0.025 and
    // 0.95.
    rect->SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}
