/*
 * Declares the pieces the developer menu is made of: its button, the popup, the key-value row
 * inside a send popup, and the addresses of their templates. The components hold references to
 * their parts, which the template builders fill in, and each needs an Init call on the copy before
 * use. Field descriptions go into the popup, which makes one row from each and reads the rows back
 * as a map when the user sends.
 */
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class InputField;
class RectTransform;
class SceneObject;
class ScrollRect;
class Text;
}  // namespace platform

namespace HALCY::Common {

// A button of the framework's developer menu; shown only while canShowFunc (when set) allows.
class HCEasterEggButton : public platform::Behaviour {
    JB_COMPONENT(HCEasterEggButton)
public:
    // Left empty, the button is always shown.
    std::function<bool()> canShowFunc;
    std::function<void()> onClick;

    void Init(const std::string& buttonText, std::function<void()> click, std::function<bool()> canShow);
    // Asks canShowFunc again and shows or hides the button to match.
    void CheckShowButton();
};

// Describes one row. Give each row of a popup its own key, because the result is a map and a
// repeated key keeps the first value.
struct HCEasterEggFieldInfo {
    std::string key;
    // The visible label; when empty, the key is shown.
    std::string keyText;
    std::string defaultValue;
    // When empty, the template's own placeholder text stays.
    std::string placeholder;
};

// One key-value row of a send popup.
class HCEasterEggInputField : public platform::Behaviour {
    JB_COMPONENT(HCEasterEggInputField)
public:
    platform::Ref<platform::Text> keyText;
    platform::Ref<platform::Text> placeholderText;
    platform::Ref<platform::InputField> valueInputField;
    HCEasterEggFieldInfo info;

    void Init(const HCEasterEggFieldInfo& fieldInfo);
    // Returns the key from info, never the visible label.
    void GetValue(std::string& key, std::string& value) const;
};

// The menu's popup: a confirmation (optionally copying its content) or a form of fields.
class HCEasterEggPopup : public platform::Behaviour {
    JB_COMPONENT(HCEasterEggPopup)
public:
    // The content view grows with its text up to this height and scrolls beyond it.
    static constexpr float kMaxContentHeight = 400;

    platform::Ref<platform::Button> backgroundButton;
    platform::Ref<platform::RectTransform> popupLayer;
    platform::Ref<platform::Text> titleText;
    // Space between title and content, shown when both have text.
    platform::Ref<platform::SceneObject> titleNContentGap;
    platform::Ref<platform::RectTransform> contentScrollViewLayout;
    platform::Ref<platform::Text> contentText;
    platform::Ref<platform::Button> okButton;
    platform::Ref<platform::Text> buttonText;
    platform::Ref<platform::SceneObject> fieldLayer;
    platform::Ref<platform::RectTransform> fieldScrollViewLayout;
    platform::Ref<platform::RectTransform> fieldContentRect;
    // The hidden model row from which the others are copied.
    platform::Ref<HCEasterEggInputField> fieldPrefab;
    // Called once by ClosePopup, before the popup is destroyed. The menu uses it to drop the popup
    // from its list; it is separate from the callback given to InitForConfirm.
    std::function<void(HCEasterEggPopup&)> onClose;
    // The rows made by InitForSend, without the model.
    std::vector<platform::Ref<HCEasterEggInputField>> inputFields;

    void SetTitleNContentText(const std::string& title, const std::string& content);
    void InitForConfirm(const std::string& title, const std::string& content, bool useCopyContent,
                        std::function<void()> onClosed);
    void InitForSend(const std::string& title, const std::string& content,
                     const std::vector<HCEasterEggFieldInfo>& fieldInfos,
                     std::function<void(const std::map<std::string, std::string>&)> onSend);
    // Tells onClose first and then destroys the popup's object.
    void ClosePopup();

private:
    // Makes the action the button's single handler; a null button is ignored.
    void Bind(platform::Button* button, std::function<void()> action);
};

// The built-in look of the menu's canvas, button, popup and field (resource templates).
struct HCEasterEggTemplates {
    // The menu loads its parts by these addresses, so they must be registered under the same ones.
    static constexpr const char* kCanvas = "HCEasterEgg/Canvas";
    static constexpr const char* kButton = "HCEasterEgg/Button";
    static constexpr const char* kPopup = "HCEasterEgg/Popup";
    static void Register();
};

}  // namespace HALCY::Common
