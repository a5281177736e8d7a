#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MiniGameManager : public engine::Component {
  public:
    static inline MiniGameManager* ins = nullptr;

    engine::Ref<engine::GameObject> miniGameBoard;
    // The rescue game was entered from the limited-time offer; set on entry, kept for the process.
    static inline bool InMiniMergeGameForLimitedTimeOffer = false;
    // Set while the mini-game runs; the periodic rank check waits it out.
    static inline bool InMiniMergeGameForRank = false;

    static bool IsInMiniGame();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
