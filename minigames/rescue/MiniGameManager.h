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

    // Set just before the rescue game's introduction is spoken; the speech panel's close then
    // leads the player to the entry button.
    static inline bool showNextMini = false;
    // The HUD's entry button; its click enters the rescue game.
    engine::Ref<engine::GameObject> miniGameButton;

    static bool IsInMiniGame();
    // The world position of the HUD entry button.
    engine::Vector3 GetButtonPos() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
