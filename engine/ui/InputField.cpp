/*
 * Keeps one text value in step with its label, placeholder and listeners. Typed text, deletions
 * and values set by code all end in Store, which returns early when nothing changed and otherwise
 * updates the label before it notifies. Focus is one static pointer shared by the fields, so
 * activating one ends the edit of the one before it.
 */
#include "engine/ui/InputField.h"

#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace engine {
namespace {
constexpr std::string_view kEmailSpecialCharacters = "!#$%&'*+-/=?^_`{|}~";

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// One UTF-8 character at the front of s (a malformed byte counts as one).
std::string_view FirstCharacter(std::string_view s) {
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(0, n);
}

// `current` is the text before this character: a minus is accepted only at the start, and an @
// after another @ or a dot right after a dot is refused.
bool Accepts(ContentType type, std::string_view ch, const std::string& current) {
    if (ch.size() > 1) return type == ContentType::Standard;
    char c = ch.front();
    switch (type) {
        case ContentType::Standard:
            // The cast matters where char is signed: a lone byte above 0x7F would be negative and
            // fail the comparison.
            return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
        case ContentType::Alphanumeric:
            return IsAsciiLetterOrDigit(c);
        case ContentType::IntegerNumber:
            return (c >= '0' && c <= '9') || (c == '-' && current.empty());
        case ContentType::EmailAddress:
            if (IsAsciiLetterOrDigit(c)) return true;
            if (c == '@') return current.find('@') == std::string::npos;
            if (c == '.') return current.empty() || current.back() != '.';
            return kEmailSpecialCharacters.find(c) != std::string_view::npos;
    }
    return false;
}
}  // namespace

// The limit counts code points, not bytes, and refused characters use none of it: with limit 3 and
// IntegerNumber, "1a234" gives "123".
std::string InputField::Filtered(std::string base, std::string_view typed) const {
    size_t count = TextMetrics::CodePointCount(base);
    while (!typed.empty()) {
        std::string_view ch = FirstCharacter(typed);
        typed.remove_prefix(ch.size());
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (!Accepts(contentType, ch, base)) continue;
        base += ch;
        ++count;
    }
    return base;
}

void InputField::Store(std::string value, bool notify) {
    if (value == text_) return;
    text_ = std::move(value);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view value) {
    Store(Filtered({}, value), true);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    Store(Filtered({}, value), false);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    if (text) text->supportRichText = false;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.get()) t->text = text_;
    if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable() || isFocused()) return;
    // The old field clears the pointer and raises its onEndEdit before this one takes over.
    if (focused_) focused_->DeactivateInputField();
    focused_ = this;
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Cleared before the event, so a handler that deactivates the field again returns early and
    // onEndEdit is not raised twice.
    focused_ = nullptr;
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view typed) {
    if (!isFocused() || !IsInteractable()) return;
    Store(Filtered(text_, typed), true);
}

void InputField::ProcessKey(InputKey key) {
    if (!isFocused() || !IsInteractable()) return;
    if (key == InputKey::Return) {
        DeactivateInputField();
        return;
    }
    if (text_.empty()) return;
    // Steps back over UTF-8 continuation bytes so a whole code point goes; cutting one byte of a
    // two-byte letter would leave malformed text.
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    Store(text_.substr(0, cut), true);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnDestroy() {
    // Left set, the static pointer would outlive the field. No onEndEdit is raised here.
    if (focused_ == this) focused_ = nullptr;
}

}  // namespace engine
