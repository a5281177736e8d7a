#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch. A click flips it; in a group, turning one on turns the others off, and
// the last one on stays on unless the group allows switching off. The check-mark graphic is
// shown (tint alpha 1) exactly while on.
class Toggle final : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);
    void SetGraphic(Graphic* checkmark);

    void OnPointerClick(PointerEventData& data) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowCheckmark();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> checkmark_;
};

}  // namespace engine
