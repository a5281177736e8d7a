#pragma once

#include "engine/core/Component.h"

// The keeper of the player's stored leaderboard rank, which the glory quest asks for.
class RankManager : public engine::Component {
  public:
    static inline RankManager* ins = nullptr;

    // The stored rank as a whole number; -1 when none is stored.
    int playerRank = -1;

    // Reads the rank key of the race in force (none stored or not a number: -1).
    int GetRank();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
