#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// Idle hints: after about 3 s without a touch the tutorial presenter's hand shows a move the
// board allows (a merge, a call back from the race, a send to the race, a quick buy, the VIP
// slot); the next touch, a pause or the black page hides it again.
class InGameTutorial : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kTickSeconds = 0.5;
    static constexpr double kTouchPollSeconds = 0.01;

    static inline InGameTutorial* ins = nullptr;

    int marginTime = 5;
    int time = 0;
    bool isActive = false;
    // A vehicle called back from the race has reached its slot.
    bool MergeInRaceLine = false;
    bool ShowTapHint = false;
    // The slot of the racing vehicle the last call-back hint pointed at; -1 when none.
    int carIndexForTapHint = -1;
    // What the hand showed last, for the state report: "merge 1>3", "recall 2", "race 4",
    // "quickBuy", "vip"; empty before any.
    std::string lastHint;
    int hintsShown = 0;

    engine::Routine TourTimer();
    engine::Routine TouchEvent();
    void RestartTimer();
    bool CheckBlankPage();
    bool UiChecker() const;
    void CheckingTourAvailable();
    void CheckTutorialAfterDrag();
    void DeactiveHandObject();

    std::string StateName() const override { return "InGameTutorial"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void HideHand();
    void Touched();
    void Shown(std::string hint);
    static bool Ready();
    static bool Counts(int level);
    bool MergeHint(int slots, bool ready);
    bool CallBackHint(int slots, bool ready);
};
