#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

class SpeedBoosterGuiManager;

// The x2 speed booster: its time, the grants that add to it, the speed-up and slow-down of the
// race, and its save. The countdown counts real seconds, one timed routine per tick.
class SpeedBoosterManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kGrantStepSeconds = 150;
    static constexpr int kGrantCapSeconds = 1800;
    static constexpr int kPackageThresholdSeconds = 2592000;
    static constexpr int kPack90Seconds = 7776000;
    static constexpr int kPack180Seconds = 15552000;
    static constexpr int kLifetimeSeconds = 158112000;
    static constexpr int kUnlimitedDisplaySeconds = 94608000;
    static constexpr int kDiamondPrice = 3;
    static constexpr int kTurboSortingCap = 200;

    static inline SpeedBoosterManager* ins = nullptr;
    // The booster's seconds left as last saved: 0 when none ran.
    static int SavedSecondsLeft();

    // Seconds left; 0 or less is idle.
    int remainingTime = 0;
    bool isTimerRunning = false;
    // A grant not yet celebrated with the booster label.
    bool getSpeedx2 = false;
    // The last grant started the booster from idle: the booster music is still to come.
    bool firstTimeSpeedx2 = false;
    int turboSorting = 0;
    engine::Ref<SpeedBoosterGuiManager> speedBoosterGuiManager;

    void BoostByWatchingAd();
    void BoostByUsingDiamond();
    void BoostByLuckySpin();
    // Adds the seconds without a cap; callers pass minutes times 60.
    void BoostSpeed2XByTime(int minute);
    void BoostByPackage(const std::string& sku);
    void SaveRemainingTime();
    void LoadRemainingTime(bool pause);
    void PlayAnimaitionAndSoundAfterSpeedx2();
    int GetTurboSorting();
    void SetTurboSorting(int value) { turboSorting = value; }
    bool GetRunnigTimer() const { return isTimerRunning; }
    bool GetIsBoosterRunning() const { return isTimerRunning; }

    void MakeCarsSpeedFaster();
    void MakeCarsSpeedNormal();
    void AddToRemainingTimeAndPlayTimer();
    void SetTimerWithMin(int seconds);
    void StartTimer();
    void GiveReward();

    std::string StateName() const override { return "SpeedBoosterManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine TimerTick();
    void StartFromIdle();
    void EndBooster();
    void RefreshWindow() const;
    void RefreshRewardItems() const;
    void StartCountdownIfIdle();
    bool PackageRunning() const { return remainingTime > kPackageThresholdSeconds; }
    static int ReadStoredSeconds(const std::string& key);

    static int64_t ReadStoredTime(const std::string& key);

    engine::RoutineHandle tick_;
};
