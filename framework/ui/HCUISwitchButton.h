#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace HALCY::Common {

// An on/off switch: a click flips it (while interactable), the knob snaps to the right end of
// the track when on and to the left when off, and both colours fade to the state's colour in
// real time. Changing a graphic or a colour redraws the state at once.
class HCUISwitchButton : public platform::Behaviour, public platform::PointerHandler {
    JB_COMPONENT(HCUISwitchButton)
public:
    using SwitchEvent = platform::Event<bool>;

    // Colours closer than this (sum of squared component differences) count as equal.
    static constexpr float kColorEpsilon = 1e-10f;

    SwitchEvent onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    platform::Graphic* handle() const { return _handle.get(); }
    void SetHandle(platform::Graphic* g);
    platform::Graphic* background() const { return _background.get(); }
    void SetBackground(platform::Graphic* g);
    platform::Color handleOffColor() const { return _handleOffColor; }
    void SetHandleOffColor(platform::Color c) { SetColor(_handleOffColor, c); }
    platform::Color handleOnColor() const { return _handleOnColor; }
    void SetHandleOnColor(platform::Color c) { SetColor(_handleOnColor, c); }
    platform::Color backgroundOffColor() const { return _backgroundOffColor; }
    void SetBackgroundOffColor(platform::Color c) { SetColor(_backgroundOffColor, c); }
    platform::Color backgroundOnColor() const { return _backgroundOnColor; }
    void SetBackgroundOnColor(platform::Color c) { SetColor(_backgroundOnColor, c); }
    float fadeDuration() const { return _fadeDuration; }
    void SetFadeDuration(float seconds) {
        if (seconds != _fadeDuration) _fadeDuration = seconds;
    }

    void OnPointerClick(const platform::PointerEventData&) override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void SetColor(platform::Color& field, platform::Color value);
    void Fade(platform::Graphic* g, platform::Color on, platform::Color off, bool instant);

    bool _interactable = true;
    platform::Ref<platform::Graphic> _handle;
    platform::Color _handleOffColor{199 / 255.f, 199 / 255.f, 209 / 255.f, 1};
    platform::Color _handleOnColor{86 / 255.f, 192 / 255.f, 246 / 255.f, 1};
    platform::Ref<platform::Graphic> _background;
    platform::Color _backgroundOffColor{227 / 255.f, 227 / 255.f, 232 / 255.f, 1};
    platform::Color _backgroundOnColor{182 / 255.f, 228 / 255.f, 251 / 255.f, 1};
    float _fadeDuration = 0.1f;
    platform::Ref<platform::RectTransform> _handleRect;
    bool _isOn = false;
    platform::Vec2 lastSize_{-1, -1};
};

}  // namespace HALCY::Common
