#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

namespace Brimwell::EasterEgg {

// A hidden developer panel drawn with the immediate-mode GUI over the game: a tap on the
// invisible easterButton opens it; it has a text field, the newest messages first and a box of
// buttons that each menu fills in SetEasterEggButtons. While it is open a clear image over the
// whole canvas takes every touch meant for the game's interface.
class EasterEgg : public platform::Behaviour {
    JB_COMPONENT(EasterEgg)
public:
    enum class MsgType { Normal = 0, Warning = 1, Error = 2 };
    static constexpr int MAX_MSG_COUNT = 50;
    static constexpr float kDesignWidth = 750;

    platform::Color warningMsgColor{1, 0.92156863f, 0.015686275f, 1};
    platform::Color errorMsgColor{1, 0, 0, 1};
    platform::Ref<platform::SceneObject> easterButton;
    bool onCreateHideButton = true;
    float bannerHeight = 0;

    platform::Ref<platform::Image> _touchLockImage;
    bool _isEasterEggPopup = false;
    std::string _stringToEdit;
    std::vector<std::pair<MsgType, std::string>> _msgList;  // oldest first
    platform::Rect _targetCamRect;
    float _guiScale = 1;      // pixels per design unit
    platform::Rect _guiArea;  // design units, from the top-left of the screen
    float _scrollViewHeight = 0;

    void Awake() override;
    void OnGUI() override;

    virtual void ShowEasterEggButton();
    virtual void HideEasterEggButton();
    virtual void SetEasterEggButtons() {}

    // Inside SetEasterEggButtons: a button, one that hands over (and empties) the text field,
    // and one that asks first: its effect runs only after the question is answered "YES".
    void AddButton(const std::string& title, const std::function<void()>& onClick);
    void AddTextFieldButton(const std::string& title, const std::function<void(const std::string&)>& onClick);
    void AddConfirmButton(const std::string& title, const std::string& question,
                          std::function<void()> onConfirm);
    void AddMessage(const std::string& text, MsgType type);
    void AddWarningMessage(const std::string& text) { AddMessage(text, MsgType::Warning); }
    void AddErrorMessage(const std::string& text) { AddMessage(text, MsgType::Error); }

    bool isOpen() const { return _isEasterEggPopup; }
    // The question waiting for an answer; empty when none.
    const std::string& pendingQuestion() const { return question_; }

protected:
    void LayoutArea();

private:
    void MakeTouchLock();
    void DrawButtons();

    std::string question_;
    std::function<void()> onConfirm_;
};

// A menu of sample buttons that only add messages.
class EasterEggDemo : public EasterEgg {
    JB_COMPONENT(EasterEggDemo)
public:
    void SetEasterEggButtons() override;
};

}  // namespace Brimwell::EasterEgg
