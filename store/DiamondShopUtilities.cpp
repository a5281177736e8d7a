/*
 * Reads the text of a pack table into a catalogue and writes a catalogue's counts and ids as JSON
 * for state dumps.
 */
#include "store/DiamondShopUtilities.h"

#include "backend/JsonFields.h"
#include "engine/core/BoundedJson.h"
#include "foundations/LogManager.h"

namespace {
using JsonFields::Read;

ShopItem ReadShopItem(const nlohmann::json& row) {
    ShopItem item;
    Read(row, "count", item.count);
    Read(row, "discount", item.discount);
    Read(row, "price", item.price);
    Read(row, "oldprice", item.oldprice);
    Read(row, "type", item.type);
    Read(row, "sku", item.sku);
    Read(row, "store", item.store);
    return item;
}
}  // namespace

DiamondShopResult DiamondShopResult::FromTableText(std::string_view text) {
    DiamondShopResult catalogue;
    // The text "[]" becomes {"result": []}, which is a valid empty catalogue and logs no error.
    const auto wrapped = engine::BoundedJson::Parse("{\"result\": " + std::string(text) + "}",
                                                    "diamond shop table", engine::BoundedJson::kTable);
    // The parse result is tested before it is read. "{}" parses well but fails the array test, so
    // it ends in the error line and an empty catalogue.
    if (!wrapped || !(*wrapped)["result"].is_array()) {
        LogManager::Error("diamond shop table is not an array of packs");
        return catalogue;
    }
    JsonFields::ReadArray(*wrapped, "result", catalogue.result, ReadShopItem);
    return catalogue;
}

nlohmann::json DiamondShopResult::ToJson() const {
    nlohmann::json packs = nlohmann::json::array();
    for (const ShopItem& item : result) packs.push_back({{"count", item.count}, {"sku", item.sku}});
    return packs;
}
