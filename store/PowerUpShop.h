#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "store/PowerUpShopData.h"

namespace PowerShop {

// One section of the power-up shop: its title and two rows of items.
class PowerUpShop : public engine::Component {
  public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::GameObject> itemsTopParentTransform, itemsBottomParentTransform;
    engine::Prefab itemPrefab, bottomItemPrefab;

    // Items laid out in the bottom row; every other id goes to the top row.
    static bool InBottomRow(const std::string& itemId);

    void Initialize(const ShopData& data);
};

}  // namespace PowerShop
