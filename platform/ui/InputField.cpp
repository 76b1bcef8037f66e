/*
 * Edits one line of UTF-8 text while focused and shows it in a label. Update passes typed text to
 * Type, which filters it character by character and hands the result to SetText, where a change is
 * stored and announced. Focus begins in OnSelect and ends in OnDeselect; both check focused_,
 * because the event system and the field's own activate and deactivate calls can each lead there.
 * ShowText brings label, placeholder and caret in line with the state, in every LateUpdate and
 * once more when an edit ends. Characters are added and removed only at the end of the text.
 */
#include "platform/ui/InputField.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/crypto/Utf.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

constexpr double kBlinkPeriod = 1.06;  // seconds, half on and half off
constexpr float kCaretWidth = 3;       // canvas units

// ASCII digits only; full-width digits are refused.
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsLatinLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Removes the last whole character (its continuation bytes, then its lead byte).
void PopBack(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    // For あ, bytes E3 81 82, the loop drops 82 and 81 and this line drops E3.
    if (!s.empty()) s.pop_back();
}

}  // namespace

// Focus and caret are left out on purpose: a copy starts unfocused, and a copied caret reference
// would still point at the original's caret.
InputField::InputField(const InputField& o)
    : Selectable(o),
      SelectHandler(o),
      textComponent(o.textComponent),
      placeholder(o.placeholder),
      contentType(o.contentType),
      characterLimit(o.characterLimit),
      onValidateInput(o.onValidateInput),
      onValueChanged(o.onValueChanged),
      onEndEdit(o.onEndEdit),
      text_(o.text_) {}

// Cuts whole characters, so the result can be shorter than the limit: "ab😀" is 4 units, and a
// limit of 3 leaves "ab".
std::string InputField::Limited(std::string text) const {
    if (characterLimit <= 0) return text;
    while (Utf::Utf16Length(text) > static_cast<size_t>(characterLimit)) PopBack(text);
    return text;
}

void InputField::SetText(std::string text) {
    // Cut before comparing, so text that differs only past the limit is no change and raises no
    // event.
    text = Limited(std::move(text));
    if (text == text_) return;
    text_ = std::move(text);
    onValueChanged(text_);
}

void InputField::SetTextWithoutNotify(std::string text) { text_ = Limited(std::move(text)); }

// Judges a character by the text before it: a minus sign only at the start, a point only once.
// Typing "1.2.3" therefore gives "1.23". Control characters are refused for every content type.
bool InputField::Accepts(const std::string& sofar, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard: return true;
        case ContentType::IntegerNumber: return IsDigit(c) || (c == '-' && sofar.empty());
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == '-' && sofar.empty()) ||
                   (c == '.' && sofar.find('.') == std::string::npos);
        case ContentType::Alphanumeric: return IsDigit(c) || IsLatinLetter(c);
    }
    return false;
}

// Works on a copy and calls SetText once, so several characters arriving together raise at most
// one onValueChanged.
void InputField::Type(const std::string& utf8Text) {
    std::string next = text_;
    for (size_t i = 0; i < utf8Text.size();) {
        // Decoding moves i forward; the loop has no step of its own.
        char32_t c = Utf::Decode(utf8Text, i);
        if (!Accepts(next, c)) continue;
        // The check may swap the character for another, and its answer is not put through Accepts
        // again.
        if (onValidateInput) c = onValidateInput(next, static_cast<int>(Utf::Utf16Length(next)), c);
        if (c == 0) continue;
        std::string longer = next;
        Utf::Encode(longer, c);
        // Stops instead of skipping, so a shorter character further on cannot slip in: with a
        // limit of 3, adding "😀c" to "ab" leaves "ab".
        if (characterLimit > 0 && Utf::Utf16Length(longer) > static_cast<size_t>(characterLimit)) break;
        next = std::move(longer);
    }
    SetText(std::move(next));
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (EventSystem* es = EventSystem::current()) es->SetSelected(this);
    // Covers the case where SetSelected did not focus the field, such as when there is no event
    // system.
    if (!focused_) OnSelect();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Clears the selection only while this field holds it, so another component's focus is left
    // alone.
    if (EventSystem* es = EventSystem::current(); es && es->selected() == this) es->SetSelected(nullptr);
    if (focused_) OnDeselect();
}

void InputField::OnSelect() {
    if (focused_) return;
    focused_ = true;
    // The blink is timed from here, so the caret starts lit.
    focusedAt_ = Time::unscaledTime();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again returns at once.
    focused_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    ShowText();
    onEndEdit(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

// Disabling a focused field ends its edit, so onEndEdit is raised here too.
void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    // Typed text goes in before Backspace and Return are looked at, so characters from the same
    // frame are part of the edit that Return ends.
    if (!Input::textInput().empty()) Type(Input::textInput());
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        std::string shorter = text_;
        PopBack(shorter);
        SetText(std::move(shorter));
    }
    // Return and Tab reach the check too; a refused Return keeps the field focused.
    int at = static_cast<int>(Utf::Utf16Length(text_));
    // The answer for Tab is ignored; the call only lets the check react to the key.
    if (Input::GetKeyDown(KeyCode::Tab) && onValidateInput) onValidateInput(text_, at, U'\t');
    if (Input::GetKeyDown(KeyCode::Return) && (!onValidateInput || onValidateInput(text_, at, U'\n') != 0))
        DeactivateInputField();
}

void InputField::LateUpdate() { ShowText(); }

void InputField::ShowText() {
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
    Text* label = textComponent.get();
    if (!label) return;
    label->SetText(text_);
    // The caret is made on first focus, so a field that is never edited has none.
    if (!caret_ && focused_) {
        // A copy of a field that had been edited brings its caret along.
        SceneObject* existing = label->owner().Find("Caret");
        Image* image = existing ? existing->GetComponent<Image>() : nullptr;
        if (!image) {
            image = RectTransform::Create(&label->owner(), "Caret")->owner().AddComponent<Image>();
            // Keeps the caret from taking presses meant for what lies under it.
            image->raycastTarget = false;
        }
        caret_ = image;
    }
    Image* caret = caret_.get();
    if (!caret) return;
    // Lit for the first 0.53 seconds of each period.
    bool lit = focused_ && std::fmod(Time::unscaledTime() - focusedAt_, kBlinkPeriod) < kBlinkPeriod / 2;
    caret->owner().SetActive(lit);
    if (!lit) return;
    // The caret's anchor is the label's pivot, the origin of the label's rectangle space.
    auto* labelRt = label->owner().GetComponent<RectTransform>();
    auto* rt = caret->rectTransform();
    if (!labelRt) return;
    Rect at = label->CaretRect();
    // With the caret's own pivot at its lower-left corner, the position set below is that corner
    // in the label's space.
    rt->SetAnchors(labelRt->pivot, labelRt->pivot);
    rt->pivot = {0, 0};
    rt->sizeDelta = {kCaretWidth, at.height};
    rt->SetAnchoredPosition({at.x, at.y});
    caret->color = label->color;
}

}  // namespace platform
