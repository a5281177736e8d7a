#pragma once

#include <string>
#include <vector>

#include "store/ENUM_raceEarningPercentages.h"
#include "store/OtherShopLadder.h"

// The race-earning ladder: every vehicle earns the owned rung's percentage more per lap, and the
// race path wears the rung's colour.
class RaceEarningIncreaseRepository : public OtherShopLadder<ENUM_raceEarningPercentages> {
  public:
    static inline RaceEarningIncreaseRepository* ins = nullptr;

    // Rung pictures by position (the booster popup shows them too), and the rung table's path.
    std::vector<std::string> earningSprite;
    std::string assetUrl;

    RaceEarningIncreaseRepository() : OtherShopLadder(ENUM_prefsKeys::EarningIncrease) {}

    void LoadFromJson() override;
    // Raises the earnings and recolours the race path; an owned rung is an error.
    void OwnItem(int itemIndex) override;
    // The owned rung, or a rung with index -1 and nothing else when none is owned.
    STRUCT_shopItemProps GetCurrenItem() const override;
    void LoadLastIsOwnedearningIncreasement();
    void SaveLastIsOwnedEarningIncreasement() const;

    std::string StateName() const override { return "RaceEarningIncreaseRepository"; }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
