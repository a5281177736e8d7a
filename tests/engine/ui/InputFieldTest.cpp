/*
 * Drives an input field through typing, keys and taps, and checks the text it keeps and the events
 * it raises. The fixture wires the field to a label and appends every reported value to two lists,
 * so a test can compare the order and number of events as well as the final text. Typing counts
 * just while the field has focus, so a test activates or taps the field before typing text that
 * should be kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {

using engine::ContentType;
using engine::InputField;
using engine::InputKey;
using engine::PointerPhase;

// A limit of 0 means no limit. Any other limit counts characters, not bytes: with limit 3 the
// two-byte \xC3\xA9 takes one place, so the expected text is four bytes long.
struct FilterCase {
    ContentType type;
    int limit;
    const char* typed;
    const char* expected;
};

const FilterCase kFilterCases[] = {
    {ContentType::Standard, 0, "Hello world!", "Hello world!"},
    {ContentType::Standard, 5, "Hello world", "Hello"},
    {ContentType::Standard, 0, "a\nb\tc", "abc"},
    {ContentType::Standard, 3, "h\xC3\xA9llo", "h\xC3\xA9l"},
    {ContentType::Alphanumeric, 15, "Ab_1 2-\xC3\xA9!", "Ab12"},
    {ContentType::Alphanumeric, 15, "abcdefghijklmnopqrst", "abcdefghijklmno"},
    {ContentType::EmailAddress, 0, "a.b@@c..d@e", "a.b@c.de"},
    {ContentType::EmailAddress, 0, "x+tag@y_z q", "x+tag@y_zq"},
    {ContentType::EmailAddress, 6, "someone@example.com", "someon"},
    {ContentType::IntegerNumber, 0, "-12-3a4", "-1234"},
    {ContentType::IntegerNumber, 0, "1-2", "12"},
};

class InputFieldTest : public ::testing::Test {
  protected:
    // Declared before the world: a field still focused when the world ends reports its end edit.
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    uitest::UiWorld ui;
    InputField* field = nullptr;
    engine::Text* label = nullptr;

    void SetUp() override {
        auto* image = uitest::UiWorld::ImageBox("Field", &ui.root->gameObject(), {0, 0, 400, 100});
        field = image->gameObject().AddComponent<InputField>();
        label = uitest::UiWorld::Box("Text", &image->gameObject(), {0, 0, 400, 100})
                    ->gameObject()
                    .AddComponent<engine::Text>();
        field->SetTextComponent(label);
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    }
};

TEST_F(InputFieldTest, ContentTypeAndLimitFilterTypedAndSetText) {
    for (const FilterCase& c : kFilterCases) {
        SCOPED_TRACE(c.typed);
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText("");
        field->ActivateInputField();
        // Sending one byte at a time splits \xC3\xA9 over two calls, so the field has to join the
        // halves before the character can be filtered and counted.
        for (const char* p = c.typed; *p; ++p) field->AppendText(std::string(1, *p));
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(label->text, c.expected);
        // The whole string set at once must come through the filter the same as when typed.
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.expected);
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, TypingNeedsFocusAndEditingEndsOnTapElsewhereOrReturn) {
    field->AppendText("x");
    EXPECT_EQ(field->text(), "");

    ui.Tap({200, 50});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(InputField::Focused(), field);
    field->AppendText("ab");
    field->AppendText("\xC3\xA9");
    // Backspace takes away both bytes of the last character, leaving "ab".
    field->ProcessKey(InputKey::Backspace);
    EXPECT_EQ(field->text(), "ab");
    // The "x" typed before the field had focus left no entry here.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab\xC3\xA9", "ab"}));

    ui.Tap({800, 1500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"ab"});

    // Focusing again keeps the earlier text, and typing goes on at its end.
    ui.Tap({200, 50});
    field->AppendText("c");
    field->ProcessKey(InputKey::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"ab", "abc"}));

    field->SetInteractable(false);
    ui.Tap({200, 50});
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, RefusedCharactersChangeNothing) {
    field->contentType = ContentType::IntegerNumber;
    field->SetText("5");
    changes.clear();
    field->ActivateInputField();
    // The minus is refused because it would not come first, the x because it is no digit.
    field->AppendText("-x");
    EXPECT_EQ(field->text(), "5");
    EXPECT_TRUE(changes.empty());
}

}  // namespace
