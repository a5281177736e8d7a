#pragma once

#include "store/OtherShopItemController.h"

// A rung of the race-earning ladder on the others-shop page.
class EarningIncreaseShopItemController : public OtherShopItemController {
  public:
    void BuyThisItem() override;

  protected:
    STRUCT_shopItemProps Rung(int position) const override;
    int LastOwnedPosition() const override;
    std::string Picture(int position) const override;
    void Describe(const std::string& vehicleWord) override;
};
