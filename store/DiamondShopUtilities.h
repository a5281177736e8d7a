#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// One diamond pack of the catalogue; the page reads only `count` and `sku`.
struct ShopItem {
    int32_t count = 0;
    std::string discount;
    std::string price;
    std::string oldprice;
    std::string type;
    std::string sku;
    std::string store;
};

// The packs, in display order.
struct DiamondShopResult {
    std::vector<ShopItem> result;

    // Reads a bare array of packs, as the shipped table holds them, by making it the member
    // "result" of an object. Fields of another kind keep their defaults; a text that is not an
    // array gives no packs and an error line.
    static DiamondShopResult FromTableText(std::string_view text);
    nlohmann::json ToJson() const;
};

struct DiamondShopModel {
    int32_t status = 0;
    DiamondShopResult result;
};

struct DiamondShopUtilities {
    bool isError = false;
    DiamondShopModel diamondShopModel;
};
