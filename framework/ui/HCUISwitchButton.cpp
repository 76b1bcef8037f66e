/*
 * State, graphic and colour changes all end in PlayEffect, which derives the whole look from
 * _isOn, so calling it again does no harm. It fades both graphics and pins the knob by its
 * anchors. A click passes through Set, as the public setters of the state do; enabling and a
 * resized track redraw without a fade.
 */
#include "framework/ui/HCUISwitchButton.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/ColorFade.h"

namespace HALCY::Common {
namespace {

float Distance2(platform::Color a, platform::Color b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b) +
           (a.a - b.a) * (a.a - b.a);
}

}  // namespace

// An equal value returns early with no event, so a listener may set the same state again without a
// loop. _isOn is stored before the event, so listeners that read isOn() see the new state.
void HCUISwitchButton::Set(bool value, bool sendCallback) {
    if (value == _isOn) return;
    _isOn = value;
    PlayEffect(false);
    if (sendCallback) onValueChanged(_isOn);
}

void HCUISwitchButton::Fade(platform::Graphic* g, platform::Color on, platform::Color off, bool instant) {
    if (!g) return;
    platform::ColorFade::CrossFadeColor(g, _isOn ? on : off, instant ? 0 : _fadeDuration, true, true);
}

void HCUISwitchButton::PlayEffect(bool instant) {
    if (_handle) {
        Fade(_handle.get(), _handleOnColor, _handleOffColor, instant);
        if (!_handleRect) _handleRect = _handle->rectTransform();
    }
    Fade(_background.get(), _backgroundOnColor, _backgroundOffColor, instant);
    if (_handleRect) {
        const float x = _isOn ? 1.0f : 0.0f;
        _handleRect->anchorMin.x = x;
        _handleRect->anchorMax.x = x;
    }
}

void HCUISwitchButton::SetHandle(platform::Graphic* g) {
    if (_handle.get() == g) return;
    _handle = g;
    // Drops the cached rectangle, or PlayEffect would go on moving the old knob.
    _handleRect = nullptr;
    PlayEffect(true);
}

void HCUISwitchButton::SetBackground(platform::Graphic* g) {
    if (_background.get() == g) return;
    _background = g;
    PlayEffect(true);
}

void HCUISwitchButton::SetColor(platform::Color& field, platform::Color value) {
    // The limit is far below one 8-bit step in one component, (1/255)^2 = about 1.5e-5, so such a
    // change still redraws.
    if (Distance2(field, value) < kColorEpsilon) return;
    field = value;
    PlayEffect(true);
}

void HCUISwitchButton::OnPointerClick(const platform::PointerEventData&) {
    if (_interactable) Set(!_isOn, true);
}

void HCUISwitchButton::OnEnable() {
    PlayEffect(true);
    if (auto* rect = gameObject()->GetComponent<platform::RectTransform>()) lastSize_ = rect->size();
}

void HCUISwitchButton::LateUpdate() {
    // The knob's place depends on the track's rectangle: redraw when it changes size.
    auto* rect = gameObject()->GetComponent<platform::RectTransform>();
    if (!rect) return;
    platform::Vec2 size = rect->size();
    if (size.x == lastSize_.x && size.y == lastSize_.y) return;
    lastSize_ = size;
    PlayEffect(true);
}

}  // namespace HALCY::Common
