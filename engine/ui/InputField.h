#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

enum class ContentType { Standard, Alphanumeric, EmailAddress, IntegerNumber };
enum class InputKey { Backspace, Return };

// A single-line text field. Clicking or selecting it focuses it; while focused, the frontend
// passes typed text to AppendText and editing keys to ProcessKey (see Focused()). Characters
// the content type refuses are dropped one by one, and the text never grows past
// characterLimit characters (0: no limit); a text set by code goes through the same filter.
// onValueChanged follows every change; onEndEdit comes when the field loses focus or Return
// is pressed.
class InputField final : public Selectable, public IPointerClickHandler {
  public:
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    // The text element that shows the value, and the graphic shown while it is empty.
    void SetTextComponent(Text* text);
    void SetPlaceholder(Graphic* placeholder);

    bool isFocused() const { return focused_ == this; }
    void ActivateInputField();
    void DeactivateInputField();
    void AppendText(std::string_view typed);
    void ProcessKey(InputKey key);
    // The field that takes typing now, if any.
    static InputField* Focused() { return focused_; }

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::string Filtered(std::string base, std::string_view typed) const;
    void Store(std::string value, bool notify);
    void UpdateLabel();

    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    static inline InputField* focused_ = nullptr;
};

}  // namespace engine
