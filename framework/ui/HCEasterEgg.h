#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/HCSingleton.h"
#include "framework/ui/HCEasterEggParts.h"

namespace HALCY::Common {

// What every framework developer menu shares: its canvas of buttons (newest on top, in the lower
// half) and its stack of popups. Nothing shows while the developer switch is off.
class HCEasterEggMenu {
public:
    platform::Ref<platform::SceneObject> easterEggCanvasObject;
    platform::Ref<platform::ScrollRect> easterEggScrollRect;
    platform::Ref<HCEasterEggButton> easterEggButtonPrefab;
    platform::Ref<HCEasterEggPopup> easterEggPopupPrefab;
    float targetWidth = 750;
    float targetHeight = 1624;
    bool _showEasterEggPopup = false;
    std::vector<platform::Ref<HCEasterEggButton>> curEasterEggButtons;
    std::vector<platform::Ref<HCEasterEggPopup>> showEasterEggPopups;
    bool _initialized = false;

    void HandleMatchWidthOrHeight();
    void ShowEasterEggContentPopup();
    void HideEasterEggContentPopup();
    void HideEasterEggPopup(HCEasterEggPopup& popup);
    HCEasterEggButton* AddButton(const std::string& title, std::function<void()> onClick,
                                 std::function<bool()> canShowFunc = {});
    HCEasterEggPopup* ShowFieldSendPopup(
        const std::string& title, const std::string& content,
        const std::vector<HCEasterEggFieldInfo>& fieldInfos,
        std::function<void(const std::map<std::string, std::string>&)> onSend);
    HCEasterEggPopup* ShowConfirmPopup(const std::string& title, const std::string& content,
                                       bool useCopyContent, std::function<void()> onClose);

protected:
    // Gives the menu the built-in canvas under `host` when the scene set none.
    void SetUpMenu(platform::SceneObject& host);

private:
    HCEasterEggPopup* NewPopup();
};

// A framework developer menu: derive, and add buttons in AppendEasterEggButtons.
template <class T>
class HCEasterEgg : public HCSingleton<T>, public HCEasterEggMenu {
public:
    void Awake() override {
        HCSingleton<T>::Awake();
        if (_initialized) return;
        SetUpMenu(this->owner());
        Initialize();
        AppendEasterEggButtons();
        _initialized = true;
    }
    virtual void Initialize() {}
    virtual void AppendEasterEggButtons() = 0;
};

class HCEasterEggDemo : public HCEasterEgg<HCEasterEggDemo> {
    JB_COMPONENT(HCEasterEggDemo)
public:
    void AppendEasterEggButtons() override {}
};

}  // namespace HALCY::Common
