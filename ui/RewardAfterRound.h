#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class WorldText;
}

// Marks a pooled lap-reward label; the end line's pool fills its text.
class RewardAfterRound : public engine::Component {
  public:
    engine::Ref<engine::WorldText> rewardText;
};
