#pragma once

#include "engine/core/Component.h"

// The story quiz's manager. So far the box-sound switch the playfield reads.
class VuraDezMiniGameManager : public engine::Component {
  public:
    static inline VuraDezMiniGameManager* Instance = nullptr;

    bool MuteBoxSound = false;
    // The quiz was entered from the limited-time offer; set on entry, kept for the process.
    static inline bool InDuriRarForLimitedTimeOffer = false;
    // Set while the mini-game runs; the periodic rank check waits it out.
    static inline bool InDuriRarForRank = false;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
