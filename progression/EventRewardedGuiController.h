#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Text.h"

// The event reward window: the player's place on the ended event's board and its prize.
class EventRewardedGuiController : public engine::Component, public engine::StateSource {
  public:
    engine::Ref<engine::Text> rank;
    engine::Ref<engine::Text> diamond;

    void SetPlayerRewardInfo(int rankNumber, int diamondNumber);

    std::string StateName() const override { return "EventRewardedGuiController"; }
    nlohmann::json DumpState() const override;
};
