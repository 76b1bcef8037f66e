/*
 * Drives a text field through simulated touches and key input and checks its text, its focus and
 * the callbacks it fires. A helper component holds pending input and passes it to Input during its
 * Update, so the field meets it in that same frame. Type and Press each fill the helper and step
 * one frame, which means results can be checked as soon as they return. The fixture collects the
 * field's change and end-of-edit callbacks in two lists, in the order they fire.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UIFixture.h"

using namespace platform;

namespace {

// Feeds keyboard input inside the frame, before the field's Update (it was created first).
class Keyboard : public Behaviour {
    JB_COMPONENT(Keyboard)
public:
    std::string text;
    KeyCode key = KeyCode::None;
    void Update() override {
        // The exchange empties the pending text, so it is sent in one frame only. Text goes in
        // before a key that is pending in the same frame.
        if (!text.empty()) Input::AddText(std::exchange(text, {}));
        if (key != KeyCode::None) {
            // Down and up fall in the same frame, so no key is still held in the next one.
            Input::KeyDown(key);
            Input::KeyUp(key);
            key = KeyCode::None;
        }
    }
};

class InputFieldTest : public ::testing::Test, public UIFixture {
protected:
    // The field ends its edit when the harness tears the scene down, after this fixture's
    // members are gone: its handlers must not outlive them.
    void TearDown() override {
        field->onValueChanged.Clear();
        field->onEndEdit.Clear();
    }
    void SetUp() override {
        keyboard = harness.scene().CreateObject("Keyboard")->AddComponent<Keyboard>();
        Canvas* canvas = AddCanvas();
        // The box covers x 175 to 575 and y 627 to 707: a tap at 375, 667 hits it and one at 50,
        // 50 misses.
        auto* box = AddBox(&canvas->owner(), "Field", {375, 667}, {400, 80});
        field = box->owner().AddComponent<InputField>();
        auto* label = RectTransform::Create(&box->owner(), "Text");
        label->Stretch();
        field->textComponent = label->owner().AddComponent<Text>();
        auto* hint = RectTransform::Create(&box->owner(), "Placeholder");
        hint->Stretch();
        field->placeholder = hint->owner().AddComponent<Text>();
        field->onValueChanged += [this](const std::string& t) { changes.push_back(t); };
        field->onEndEdit += [this](const std::string& t) { ends.push_back(t); };
    }
    // The whole string arrives in a single frame, and the field reports it as one change, however
    // many characters it has.
    void Type(std::string text) {
        keyboard->text = std::move(text);
        harness.Step();
    }
    void Press(KeyCode k) {
        keyboard->key = k;
        harness.Step();
    }

    Keyboard* keyboard = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypesWhileFocusedAndEndsOnReturn) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder->enabled());

    harness.Tap({375, 667});
    EXPECT_TRUE(field->isFocused());
    Type("ab");
    Type("ゲーム");
    EXPECT_EQ(field->text(), "abゲーム");
    EXPECT_EQ(field->textComponent->text(), "abゲーム");
    EXPECT_FALSE(field->placeholder->enabled());
    EXPECT_NE(field->textComponent->owner().Find("Caret"), nullptr);

    Press(KeyCode::Backspace);  // a whole character, not a byte
    EXPECT_EQ(field->text(), "abゲー");
    Press(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    // One entry per step that altered the text. The input typed before focus, the Return key and
    // the "x" typed afterwards add nothing; Return shows up in the end-of-edit list instead.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abゲーム", "abゲー"}));
    EXPECT_EQ(ends, std::vector<std::string>{"abゲー"});
    Type("x");
    EXPECT_EQ(field->text(), "abゲー");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
    harness.Tap({375, 667});
    Type("12");
    harness.Tap({50, 50});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"12"});
}

TEST_F(InputFieldTest, ContentTypeLimitAndValidationFilterCharacters) {
    struct Case {
        InputField::ContentType type;
        // 0 stands for no limit.
        int limit;
        std::string typed, expected;
    } cases[] = {
        {InputField::ContentType::IntegerNumber, 0, "-1a2-3", "-123"},
        {InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23"},
        {InputField::ContentType::Alphanumeric, 0, "a b_c9ア", "abc9"},
        {InputField::ContentType::IntegerNumber, 4, "19870101", "1987"},  // a birth year
        {InputField::ContentType::Standard, 3, "😀ab", "😀a"},              // the emoji is two units
    };
    // Characters are dropped one by one and the rest kept: "-1a2-3" loses the letter and the minus
    // that is not in front. In the last case the emoji counts 2 and "a" counts 1, which fills the
    // limit of 3, so "b" is dropped.
    for (const Case& c : cases) {
        // Without this the text of the previous case would stay in front of the new one and use up
        // its limit.
        field->SetTextWithoutNotify("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->ActivateInputField();
        Type(c.typed);
        EXPECT_EQ(field->text(), c.expected) << c.typed;
    }
    // The limit of 3 from the last case is still set, and it cuts text assigned from code as well.
    field->SetText("too long for three");
    EXPECT_EQ(field->text(), "too");

    field->characterLimit = 0;
    field->contentType = InputField::ContentType::Standard;
    field->SetTextWithoutNotify("");
    // The validator's result takes the place of the typed character, and 0 drops it, so "axb"
    // becomes "A", nothing, "B". The field is still focused from the loop, so typing needs no new
    // activation.
    field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
        if (c == 'x') return 0;
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    };
    Type("axb");
    EXPECT_EQ(field->text(), "AB");
}

}  // namespace
