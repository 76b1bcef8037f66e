#pragma once
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace HALCY::Common {

// Base of every framework popup (a component on the popup's root object). While active it has
// its back-key callback on the framework router; when destroyed it leaves the popup stack's
// history and indexes and raises destroyEvent with the address it was loaded from.
class HCUIPopup : public platform::Behaviour {
    JB_COMPONENT(HCUIPopup)
public:
    enum class ePopupType { Title = 0, NoTitle = 1, Max = 2 };
    enum class eButtonType { OK = 0, YesNo = 1, Max = 2 };
    using Click = std::function<void()>;

    HCUIPopup() = default;
    HCUIPopup(const HCUIPopup& o)
        : Behaviour(o),
          canvasTag(o.canvasTag),
          groupTag(o.groupTag),
          popupTag(o.popupTag),
          AssetPath(o.AssetPath) {}

    std::string canvasTag;  // the layer the popup belongs in
    std::string groupTag;   // empty: no group
    std::string popupTag;   // its name within the group
    std::string AssetPath;  // the address it was loaded from, if any
    platform::Event<const std::string&> destroyEvent;

    // Retags the popup in the stack's indexes (nothing without a popup manager).
    void SetPopupTag(const std::string& group, const std::string& popup);

    // Hooks for derived popups; the base does nothing.
    virtual void SetText(const std::string& /*text*/) {}
    virtual void SetPopup(ePopupType /*popupType*/, eButtonType /*buttonType*/, const std::string& /*title*/,
                          const std::string& /*message*/, Click /*okClick*/, Click /*yesClick*/,
                          Click /*noClick*/, const std::string& /*strYesBtnText*/,
                          const std::string& /*strNoBtnText*/) {}
    virtual void SetPopup(const std::string& /*text*/, Click /*onCreate*/, Click /*onClick*/) {}
    virtual void SetPopup(const std::string& /*title*/, const std::string& /*text*/, Click /*onCreate*/,
                          Click /*onClick*/) {}
    virtual void SetPopup(const std::string& /*title*/, const std::string& /*text*/, Click /*onCreate*/,
                          Click /*onClick*/, Click /*onClose*/) {}

    // The back key: plays "fx_back" and leaves the popup open.
    virtual void OnKeybackClicked();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// A popup that can be parked and reused.
class HCRecycleUI : public HCUIPopup {
    JB_COMPONENT(HCRecycleUI)
public:
    enum class eRecycleUIType { None = 0, SpeechBox = 1 };
    eRecycleUIType recycleUIType = eRecycleUIType::None;
};

const char* ToString(HCRecycleUI::eRecycleUIType type);

// One entry of a layer's history.
struct HCUIPopupHistoryInfo {
    platform::Ref<HCUIPopup> popup;
    bool fullscreen = false;
};

}  // namespace HALCY::Common
