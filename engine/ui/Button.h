#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Calls onClick when clicked while active and interactable.
class Button final : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
