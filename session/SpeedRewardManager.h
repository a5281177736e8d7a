#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "session/ENUM_boosterRewardState.h"

// The three coin gifts along the speed-x2 window's bar: which are resting, waiting for the bar or
// collectable, and when each was last taken. Times are UTC seconds counted from the year 1.
class SpeedRewardManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kItems = 3;

    static inline SpeedRewardManager* ins = nullptr;

    int64_t speedRewardInterval = 43200;
    std::array<int64_t, kItems> lastShowRewardTime{0, 0, 0};
    std::array<ENUM_boosterRewardState, kItems> itemState{ENUM_boosterRewardState::notAvailable,
                                                          ENUM_boosterRewardState::notAvailable,
                                                          ENUM_boosterRewardState::notAvailable};
    std::array<float, kItems> rewardMargin{0.17f, 0.5f, 0.85f};

    // The item's state; a resting item becomes available once its rest is over.
    int ShouldShowItem(int index);
    void UpdateLastShowTime(int index);
    void ChangeItemState(int state, int index);
    float GetRewardMargin(int index) const;
    // Pays the item's gift through the congratulation page and puts the item to rest.
    void RewardButton(int index);
    void LoadLastShowTime();
    void SaveLastShowTime();

    std::string StateName() const override { return "SpeedRewardManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static bool ValidIndex(int index) { return index >= 0 && index < kItems; }
};
