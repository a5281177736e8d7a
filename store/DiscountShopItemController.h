#pragma once

#include "store/OtherShopItemController.h"

// A rung of the vehicle-discount ladder on the others-shop page.
class DiscountShopItemController : public OtherShopItemController {
  public:
    engine::Ref<engine::Text> offDiscount;

    void BuyThisItem() override;

  protected:
    STRUCT_shopItemProps Rung(int position) const override;
    int LastOwnedPosition() const override;
    std::string Picture(int position) const override;
    void Describe(const std::string& vehicleWord) override;
};
