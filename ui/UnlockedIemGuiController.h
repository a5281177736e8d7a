#pragma once

#include "engine/core/Component.h"

// The filler of the feature-unlocked popup. So far the call a level-up makes.
class UnlockedIemGuiController : public engine::Component {
  public:
    // Fills the popup for a tutorial item, or with 111 runs the level restore; not built yet.
    void SetGuiItem(int id);
};
