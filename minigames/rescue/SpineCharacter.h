#pragma once

#include "engine/core/Component.h"
#include "minigames/rescue/MiniConfig.h"

enum class SpineCharacterState : int { Idle = 0, Win = 1, Crash = 2 };

// The rescue game's captain. So far it keeps the state, order and mask it was given.
class SpineCharacter : public engine::Component {
  public:
    // Refuses a game type outside the four stories.
    void SetAnimation(SpineCharacterState characterState, MiniGameType gameType);
    void SetSortOrder(int num) { sortOrder = num; }
    void UseMaskMaterial(bool active) { masked = active; }

    SpineCharacterState state = SpineCharacterState::Idle;
    int sortOrder = 0;
    bool masked = false;
};
