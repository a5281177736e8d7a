#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "session/STRUCT_speedReward.h"

// The speed-x2 window's gift table, one row per vehicle level.
class SpeedRewardRepository : public engine::Component {
  public:
    static inline SpeedRewardRepository* ins = nullptr;

    std::vector<STRUCT_speedReward> gift;
    // Resource path of the table, set by the scene builder.
    std::string giftAssetsUrl;

    // Row carIndex - 1; a level outside the table gives a row of zeros.
    STRUCT_speedReward GetGiftByCarIndex(int carIndex) const;
    // Reads the table behind giftAssetsUrl: the object reader first, the bare-array reader when
    // that fails.
    void LoadGifts();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
