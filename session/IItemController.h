#pragma once

// One tycoon upgrade's window: shows the upgrade and sells its next level.
class IItemController {
  public:
    virtual ~IItemController() = default;
    virtual void SetIncreaseValue(float value) = 0;
    virtual float GetIncreaseValue() const = 0;
    virtual void UpdateStats() = 0;
    virtual void OnBuyClick() = 0;
    virtual void CheckBuyingPossibility(int howManyCarWeHave) = 0;
    virtual void SetInfoForLastLevel() = 0;
};
