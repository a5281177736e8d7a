#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "store/PowerUpShopData.h"

namespace PowerShop {

// The power-up shop: builds its page of paid boosters from its table at start, and pays the x5
// earning products.
class PowerUpShopManager : public engine::Component {
  public:
    static constexpr const char* kTableResource = "Jsons/REPO_powerup_shop";
    static inline PowerUpShopManager* instance = nullptr;

    engine::Prefab shopPrefab;
    engine::Ref<engine::GameObject> shopsParentTransform;
    std::vector<ShopData> shopDataList;
    // Item id to product id; the first item of an id wins.
    std::map<std::string, std::string> powerupItemsSKUs;

    void LoadShopData();
    void InitializeShops();
    void AddItemToDictionary(const std::string& itemId, const std::string& itemName);
    // The product id of the item id, or "-1".
    std::string GetItemNameById(const std::string& itemId) const;
    static long long MonthToSecond(int month) { return month * 2592000LL; }

    // Pays an earning product: 30, 90 or 180 days of x5 earnings, or x5 for good; false for
    // another product.
    bool GiveEarningRewardOnPurchesCompeleted(const std::string& sku);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace PowerShop
