#pragma once

#include "engine/core/Component.h"

// The back key: toggles the exit window while no page is up.
class MobileEventController : public engine::Component {
  protected:
    void Update() override;

  private:
    static bool BackKeyIgnored();
};
