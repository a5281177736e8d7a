#include "store/DiamondShopManager.h"

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"

namespace {
engine::StaticReset reset([] { DiamondShopManager::ins = nullptr; });
}  // namespace

void DiamondShopManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void DiamondShopManager::Start() {
    if (ins == this && ServerApi::ins) StartCoroutine(ServerApi::ins->DiamondShop());
}

void DiamondShopManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void DiamondShopManager::LoadShopItemsFromServer(const std::string& body) {
    if (const std::optional<Response_STRUCT> reply = Response_STRUCT::FromJson(body))
        items = reply->result.result;
}

void DiamondShopManager::SetOfferDiamondValue(int count, const std::string& price) {
    offerDiamondCount = count;
    offerDiamondPrice = price;
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::OfferDiamondCount), count);
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::OfferDiamondPrice), price);
}

nlohmann::json DiamondShopManager::DumpState() const {
    nlohmann::json list = nlohmann::json::array();
    for (const DiamondElement& item : items)
        list.push_back(
            {{"_id", item._id}, {"count", item.count}, {"price", item.price}, {"type", item.type}});
    return {
        {"items", list}, {"offerDiamondCount", offerDiamondCount}, {"offerDiamondPrice", offerDiamondPrice}};
}
