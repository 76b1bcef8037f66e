/*
 * Draws the developer panel and routes its clicks, using a popup flag that opening sets and
 * closing clears. Opening also hides the button, raises the touch lock and works out the layout;
 * OnGUI then redraws the whole panel on each call while the flag is set. Button effects run in the
 * middle of that drawing, from the call that draws the button. A button that needs confirmation
 * only stores its question and effect, and the next pass shows YES and NO in place of the menu.
 */
#include "brimwell/EasterEgg/EasterEgg.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "platform/gui/GuiWidgets.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace Brimwell::EasterEgg {
namespace {

constexpr float kFontSize = 28;
constexpr float kButtonHeight = 72;

}  // namespace

void EasterEgg::Awake() {
    MakeTouchLock();
    if (SceneObject* button = easterButton.get()) {
        // A handler already set on the button is kept. The lambda holds a Ref, so a click after
        // this component is destroyed does nothing.
        if (auto* b = button->GetComponent<platform::Button>(); b && b->onClick.empty())
            b->onClick += [self = Ref<EasterEgg>(this)] {
                if (self) self->ShowEasterEggButton();
            };
        if (onCreateHideButton)
            if (auto* image = button->GetComponent<Image>()) image->color = {0, 0, 0, 0};
    }
    LayoutArea();
}

// The lock is created inactive, so it takes no touches until the panel opens. Without a parent
// canvas there is none, and the panel opens without blocking touches.
void EasterEgg::MakeTouchLock() {
    Canvas* canvas = owner().GetComponentInParent<Canvas>();
    if (!canvas) return;
    RectTransform* rt = RectTransform::Create(&canvas->owner(), "TouchLock");
    rt->Stretch();
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = {0, 0, 0, 0};
    _touchLockImage = image;
    rt->gameObject()->SetActive(false);
}

// Turns the camera's pixel rectangle, measured from the bottom, into design units measured from
// the top. On a 1500x3000 screen with a view at y 100 and height 2800, the scale is 2, the top is
// (3000 - 2900) / 2 = 50, the height is 1400, and 920 is left for the buttons when bannerHeight is
// 0.
void EasterEgg::LayoutArea() {
    Camera* camera = Camera::main();
    const float screenW = static_cast<float>(Screen::width()), screenH = static_cast<float>(Screen::height());
    Rect view = camera ? camera->pixelRect() : Rect{0, 0, screenW, screenH};
    if (view.x == _targetCamRect.x && view.y == _targetCamRect.y && view.width == _targetCamRect.width &&
        view.height == _targetCamRect.height)
        return;
    _targetCamRect = view;
    _guiScale = view.width / kDesignWidth;
    // A view without width would otherwise make the divisions below divide by zero.
    if (_guiScale <= 0) _guiScale = 1;
    _guiArea = {view.x / _guiScale, (screenH - (view.y + view.height)) / _guiScale, kDesignWidth,
                view.height / _guiScale};
    _scrollViewHeight = _guiArea.height - 480 - bannerHeight;
}

void EasterEgg::ShowEasterEggButton() {
    if (_isEasterEggPopup) return;
    if (SceneObject* button = easterButton.get()) button->SetActive(false);
    if (Image* lock = _touchLockImage.get()) {
        lock->owner().SetActive(true);
        // Later siblings lie on top in a canvas, so the lock has to come last to cover the game's
        // interface.
        lock->owner().SetAsLastSibling();
    }
    LayoutArea();
    _isEasterEggPopup = true;
}

// Closing also drops an unanswered question, and its effect never runs.
void EasterEgg::HideEasterEggButton() {
    if (!_isEasterEggPopup) return;
    if (SceneObject* button = easterButton.get()) button->SetActive(true);
    if (Image* lock = _touchLockImage.get()) lock->owner().SetActive(false);
    question_.clear();
    onConfirm_ = nullptr;
    _isEasterEggPopup = false;
}

void EasterEgg::OnGUI() {
    if (!_isEasterEggPopup) return;
    const float s = _guiScale;
    const Rect pixels{_guiArea.x * s, _guiArea.y * s, _guiArea.width * s, _guiArea.height * s};
    if (GuiWidgets::BeginPanel("EasterEgg", pixels, s, kFontSize)) {
        GuiWidgets::FixedLabel("Input", 200);
        GuiWidgets::TextField("EasterEggInput", _stringToEdit, 0, 160);
        GuiWidgets::SameLine();
        // The click is only remembered here and acted on after both boxes are drawn, so the state
        // stays the same for the rest of this pass.
        bool close = GuiWidgets::PanelButton("CLOSE", {140, 0});
        GuiWidgets::BeginBox("Messages", {720, 375});
        for (auto it = _msgList.rbegin(); it != _msgList.rend(); ++it)
            GuiWidgets::Text(it->second, it->first == MsgType::Error     ? errorMsgColor
                                         : it->first == MsgType::Warning ? warningMsgColor
                                                                         : Color::white());
        GuiWidgets::EndBox();
        // On a low view the computed height can be tiny or negative; the box then keeps the height
        // of one button, 72.
        GuiWidgets::BeginBox("Buttons", {720, std::max(kButtonHeight, _scrollViewHeight)});
        DrawButtons();
        GuiWidgets::Space(100);
        GuiWidgets::EndBox();
        GuiWidgets::Space(10);
        if (close) HideEasterEggButton();
    }
    // Stands outside the condition because it closes BeginPanel whatever that returned.
    GuiWidgets::EndPanel();
}

// While a question waits, the menu's buttons are not drawn, so a second question can't replace it.
void EasterEgg::DrawButtons() {
    if (question_.empty()) {
        SetEasterEggButtons();
        return;
    }
    GuiWidgets::Text(question_, warningMsgColor);
    bool yes = GuiWidgets::PanelButton("YES", {340, kButtonHeight}, errorMsgColor);
    GuiWidgets::SameLine();
    bool no = GuiWidgets::PanelButton("NO", {340, kButtonHeight});
    if (!yes && !no) return;
    // The effect is moved to a local and the question cleared before it runs. It may close the
    // panel, which resets onConfirm_, and a function must not be destroyed while it is executing.
    std::function<void()> confirmed = std::move(onConfirm_);
    question_.clear();
    onConfirm_ = nullptr;
    if (yes && confirmed) confirmed();
}

void EasterEgg::AddButton(const std::string& title, const std::function<void()>& onClick) {
    if (GuiWidgets::PanelButton(title, {0, kButtonHeight}) && onClick) onClick();
}

void EasterEgg::AddTextFieldButton(const std::string& title,
                                   const std::function<void(const std::string&)>& onClick) {
    if (!GuiWidgets::PanelButton(title, {0, kButtonHeight})) return;
    // The field is emptied before the callback runs, so a callback may put new text into it. The
    // explicit clear is needed because a moved-from string has no guaranteed content.
    std::string text = std::move(_stringToEdit);
    _stringToEdit.clear();
    if (onClick) onClick(text);
}

void EasterEgg::AddConfirmButton(const std::string& title, const std::string& question,
                                 std::function<void()> onConfirm) {
    if (!GuiWidgets::PanelButton(title, {0, kButtonHeight})) return;
    question_ = question;
    onConfirm_ = std::move(onConfirm);
}

void EasterEgg::AddMessage(const std::string& text, MsgType type) {
    _msgList.emplace_back(type, text);
    // Drops the oldest entries: with 51 messages, end - 50 is the second one, so just the first is
    // erased.
    if (_msgList.size() > MAX_MSG_COUNT) _msgList.erase(_msgList.begin(), _msgList.end() - MAX_MSG_COUNT);
}

// Runs on every drawing pass, so the titles and lambdas are rebuilt each time; ten rounds give
// forty buttons.
void EasterEggDemo::SetEasterEggButtons() {
    for (int n = 1; n <= 10; ++n) {
        const std::string i = std::to_string(n);
        AddButton("ButtonTest Normal " + i,
                  [this, i] { AddMessage("Click ButtonTest Normal " + i + ".", MsgType::Normal); });
        AddButton("ButtonTest Warning " + i,
                  [this, i] { AddWarningMessage("Click ButtonTest Warning " + i + "."); });
        AddButton("ButtonTest Error " + i,
                  [this, i] { AddErrorMessage("Click ButtonTest Error " + i + "."); });
        AddTextFieldButton("TextFieldButton Test " + i, [this, i](const std::string& text) {
            AddMessage("Click TextFieldButton Test " + i + " = " + text, MsgType::Normal);
        });
    }
}

}  // namespace Brimwell::EasterEgg
