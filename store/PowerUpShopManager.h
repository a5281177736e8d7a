#pragma once

#include <string>

#include "engine/core/Component.h"

namespace PowerShop {

// The power-up shop. So far the grant of the x5 earning products; the shop page is still to come.
class PowerUpShopManager : public engine::Component {
  public:
    static inline PowerUpShopManager* instance = nullptr;

    // Pays an earning product: 30, 90 or 180 days of x5 earnings, or x5 for good; false for
    // another product.
    bool GiveEarningRewardOnPurchesCompeleted(const std::string& sku);

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace PowerShop
