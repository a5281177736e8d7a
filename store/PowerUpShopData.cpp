/*
 * Turns the shop table's JSON text into section and item records, tolerating bad entries but not a
 * bad outer shape.
 */
#include "store/PowerUpShopData.h"

#include <nlohmann/json.hpp>

namespace PowerShop {
namespace {

using nlohmann::json;

// Numbers are not converted: a price written as 5 instead of "5" comes back empty.
std::string TextOf(const json& object, const char* field) {
    const auto it = object.find(field);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

const json* ListOf(const json& object, const char* field) {
    const auto it = object.find(field);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

bool ShopDataListWrapper::Fill(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in false below.
    const json root = json::parse(text, nullptr, false);
    const json* shopList = root.is_object() ? ListOf(root, "shops") : nullptr;
    if (!shopList) return false;
    // Clearing waits until the list is found, so a failed call keeps the earlier shops.
    shops.clear();
    for (const json& section : *shopList) {
        if (!section.is_object()) continue;
        ShopData shop{TextOf(section, "id"), TextOf(section, "name"), {}};
        // A section without an item list is still kept, with no items.
        if (const json* items = ListOf(section, "items"))
            for (const json& item : *items)
                if (item.is_object())
                    shop.items.push_back({TextOf(item, "id"), TextOf(item, "price"), TextOf(item, "quantity"),
                                          TextOf(item, "sku"), TextOf(item, "itemSpritePath"),
                                          TextOf(item, "PowerUp_Type")});
        shops.push_back(std::move(shop));
    }
    return true;
}

}  // namespace PowerShop
