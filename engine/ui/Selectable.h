#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;
    bool operator==(const ColorBlock&) const = default;
};

// Base of the controls. It follows the pointer (inside, pressed) and tints its target graphic
// with the colour of its state. It reacts only while interactable: its own flag and that of
// every canvas group above.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    Transition transition() const { return transition_; }
    void SetTransition(Transition value);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& value);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool IsInteractable() const;
    // The graphic that takes the tint: set explicitly, else the first graphic on the object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    SelectionState currentState() const;
    Color StateColor(SelectionState state) const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override {}
    void OnDeselect() override {}

  protected:
    Selectable() = default;
    void OnEnable() override;
    void OnDisable() override;
    void ApplyTint() const;

  private:
    friend struct SelectableTints;
    // Tints again when what the tint was last worked out from no longer holds.
    void FollowTint() const;

    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    mutable Ref<Graphic> targetGraphic_;
    // What the tint was last worked out from, so a frame without changes costs nothing.
    mutable uint64_t groupsSeen_ = 0;
    mutable bool groupInteractable_ = true;
    mutable uint64_t tintedAtGroups_ = 0;
    mutable const Graphic* tintedGraphic_ = nullptr;
};

}  // namespace engine
