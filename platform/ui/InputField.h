#pragma once
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Graphic;
class Image;
class Text;

// A one-line text field. A click focuses it; while focused it takes the keyboard: typed text is
// appended character by character (each checked by the content type, then by onValidateInput,
// and refused past characterLimit), Backspace removes the last character, Return ends the edit.
// Return and Tab are handed to onValidateInput as '\n' and '\t' (never inserted): a check that
// refuses Return keeps the field focused.
// Pressing anywhere else ends it too. The text shows in textComponent with a blinking caret; the
// placeholder shows while the text is empty.
class InputField : public Selectable, public SelectHandler {
    JB_COMPONENT(InputField)
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    InputField() = default;
    InputField(const InputField& o);

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // UTF-16 units, the unit the game's lengths count in; 0 = no limit
    // The character to add (0 refuses it), given the text so far and the insertion index (UTF-16).
    std::function<char32_t(const std::string& text, int index, char32_t added)> onValidateInput;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; onValueChanged hears a change.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    bool Accepts(const std::string& sofar, char32_t c) const;
    std::string Limited(std::string text) const;
    void Type(const std::string& utf8);
    void ShowText();

    std::string text_;
    bool focused_ = false;
    double focusedAt_ = 0;
    Ref<Image> caret_;
};

}  // namespace platform
