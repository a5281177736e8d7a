#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "store/PowerUpShopData.h"

namespace PowerShop {

// One item view of the power-up shop: its prices, quantity, picture and buy button.
class PowerUpShopItem : public engine::Component {
  public:
    engine::Ref<engine::Text> oldPrice, newPrice, quantity;
    engine::Ref<engine::Image> itemSprite;
    engine::Ref<engine::Button> action;

    void Initialize(const ItemData* data);
    void SetUI(const ItemData* data);
    static void AddFunctionality(const ItemData& data);

  private:
    void SetStorePrices(const std::string& sku);
    void SetTablePrices(const std::string& price);
};

}  // namespace PowerShop
