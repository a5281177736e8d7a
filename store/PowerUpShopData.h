#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace PowerShop {

// One item of the power-up shop; every field is text in the table.
struct ItemData {
    std::string id;
    // The table's price, a plain decimal, shown while the store is not ready.
    std::string price;
    std::string quantity;
    std::string sku;
    std::string itemSpritePath;
    std::string PowerUp_Type;
};

// One section of the page.
struct ShopData {
    std::string id;
    std::string name;
    std::vector<ItemData> items;
};

struct ShopDataListWrapper {
    std::vector<ShopData> shops;

    // Maps the table onto the records by field name; a field that is missing or not text stays
    // empty. False, mapping nothing, when the text is not a JSON object with a list of shops.
    bool Fill(const std::string& text);
};

// Reply holders of the shop; nothing fills them.
class PoweUpShopUtilities : public engine::Component {
  public:
    bool isError = false;
    std::vector<ShopData> itemDatas;
};

class PowerUpItemUtilities : public engine::Component {
  public:
    bool isError = false;
    std::vector<ItemData> itemDatas;
};

}  // namespace PowerShop
