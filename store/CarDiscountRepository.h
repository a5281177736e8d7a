#pragma once

#include <string>
#include <vector>

#include "store/ENUM_carDiscount.h"
#include "store/OtherShopLadder.h"

// The vehicle-discount ladder: every vehicle's coin price in the shop falls by the owned rung's
// percentage.
class CarDiscountRepository : public OtherShopLadder<ENUM_carDiscount> {
  public:
    static inline CarDiscountRepository* ins = nullptr;

    // Rung pictures by position, and the resource path of the rung table.
    std::vector<std::string> discountSprite;
    std::string assetsUrl;

    CarDiscountRepository() : OtherShopLadder(ENUM_prefsKeys::carDiscountLastIndex) {}

    void LoadFromJson() override;
    // An owned rung is left as it is.
    void OwnItem(int itemIndex) override;
    // The owned rung, or an all-zero rung when none is owned.
    STRUCT_shopItemProps GetCurrenItem() const override;
    void LoadLastIsOwnedCarDiscount();
    void SaveLastIsOwnedCarDiscount() const;

    std::string StateName() const override { return "CarDiscountRepository"; }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
