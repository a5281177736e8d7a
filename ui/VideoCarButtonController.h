#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The free-video vehicle button. So far the re-initialisation a new top level asks for.
class VideoCarButtonController : public engine::Component {
  public:
    static inline VideoCarButtonController* ins = nullptr;

    // Re-reads the offered vehicle; the button is not built yet.
    engine::Routine InitButton();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
