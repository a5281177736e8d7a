#pragma once

#include "engine/core/Component.h"

// The page test of world taps. So far: no page is open while the window hub has none open.
class TouchController : public engine::Component {
  public:
    static inline TouchController* ins = nullptr;

    static bool AllPagesDeactive();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
