#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "session/ENUM_RewardItems.h"

// The x5 earning booster: its time, the grants that add to it, the x5 of the race's earnings and
// its save. The countdown counts game seconds, one timed routine per tick; a permanent boost
// (the lifetime pack) has no countdown and is saved as -10.
class EarningBoosterManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kMultiplier = 5;
    static constexpr int kPermanentSeconds = 158112000;
    static constexpr int kPermanentMarker = -10;
    static constexpr int kMissingStoredSeconds = -1;

    static inline EarningBoosterManager* ins = nullptr;
    // The boost's seconds left as last saved: 0 when none ran, kPermanentSeconds for good.
    static int SavedSecondsLeft();

    // Seconds left; 0 or less is idle.
    int remainingTime = 0;
    bool isTimerRunning = false;
    bool isInfiniteBoost = false;
    // Where the running boost came from; back to nothing when it ends.
    ENUM_RewardItems getBy = ENUM_RewardItems::nothing;
    // A grant not yet celebrated with the booster label.
    bool getEarningx5 = false;

    // The common grant of the lucky spin, the UFO, the reward box, daily rewards and offers.
    void BoostByLuckySpin(int time, ENUM_RewardItems reward, bool FromDailyReward = false);
    // The power-up shop's packs; also the step every timed grant goes through.
    void AddToRemainingTimeAndPlayTimer(int seconds);
    void ActivatePermanentBooster();
    void SaveRemainingTime();
    void LoadRemainingTime();
    void PlayAnimaitionAndSoundAfterEarningx5();
    bool GetIsBoosterRuning() const { return isTimerRunning; }
    void SetRewardItem(int item) { getBy = static_cast<ENUM_RewardItems>(item); }
    int GetReewardItem() const { return static_cast<int>(getBy); }

    std::string StateName() const override { return "EarningBoosterManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void StartTimer();
    engine::Routine TimerTick();
    void SwitchOn();
    void SwitchOff();
    int FreshAbsenceSeconds();

    engine::RoutineHandle tick_;
    // The x5 is applied to the race: kept apart from isTimerRunning so that it is applied and
    // taken off exactly once, whatever order grants, loads and the end come in.
    bool multiplied_ = false;
    // The absence measurement already taken off; a later load without a new one takes nothing.
    int absenceTaken_ = 0;
};
