#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// Promotes two sibling games in three slots. From level index 8 a schedule marks, every 300 s,
// that a promotion box may drop on the playfield; the box opens the slot's install page. The
// install button opens the sibling's store page and remembers the click; the next return to the
// game offers the slot's 5 diamonds once, through the congratulation page. Slot 3 has a HUD icon
// of its own and never drops a box.
class CrossSellingManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kFirstLevelIndex = 8;
    static constexpr int kSecondLevelIndex = 9;
    static constexpr double kStartUpSeconds = 3;
    static constexpr double kFirstWaitSeconds = 60;
    static constexpr double kWaitSeconds = 300;
    static inline CrossSellingManager* ins = nullptr;

    // A promotion box may drop at the next random box, and whose it is.
    bool timeToDropCrossSelling = false;
    bool firstCrossSelling = false;
    bool secondCrossSelling = false;
    // Which of slots 1 and 2 comes next when both are due.
    bool turnFlag = false;
    // Slot 3's HUD icon.
    engine::Ref<engine::GameObject> carIcon;

    bool timeToFirstCrossSelling() const;
    bool timeToSecondCrossSelling() const;
    bool timeToThirdCrossSelling() const;

    // The level manager's call on reaching level index 8 (true) and 9 (false): false stops every
    // routine of this component and lets slot 2 go first; both start the schedule anew.
    void StartAfterLevelUp(bool firstCrossSelling);
    void InstallFirstCross();
    void InstallSecondCross();
    void InstallThirdCross();
    // Offers the reward of each slot whose install button was pressed and whose reward was
    // neither given nor offered already.
    void CheckForReward();
    // The congratulation page's claim of a slot's reward (1 to 3): stores the slot as rewarded;
    // false when it was rewarded already, so that nothing is paid twice.
    static bool ClaimReward(int slot);

    std::string StateName() const override { return "CrossSellingManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  public:
    void OnApplicationPause(bool paused) override;

  private:
    engine::Routine StartUp();
    engine::Routine Schedule(double waitSeconds);
    void Install(int slot);
    int scheduleRounds_ = 0;
};
