/*
 * Fills the fixed diamond shop page from DiamondShopManager's catalogue whenever the page is
 * enabled, and passes its button taps on to StoreManager. Without internet only a notice is shown.
 * The catalogue manager owns the packs and the running countdown; this page copies the time once
 * per fill, and the manager then writes each later second straight into expirationDate.
 */
#include "store/DiamondShopHudManager.h"

#include "backend/ServerApi.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "store/DiamondShopManager.h"
#include "store/StoreManager.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { DiamondShopHudManager::ins = nullptr; });

StoreManager* Store() {
    return StoreManager::ins;
}
}  // namespace

void ShowPackTexts(const std::vector<engine::Ref<engine::GameObject>>& offItems,
                   const std::vector<engine::Ref<engine::Text>>& diamondCount,
                   const std::vector<engine::Ref<engine::Text>>& price, const DiamondElement& pack,
                   size_t i) {
    // The three lists are filled separately in the scene and may be shorter than the catalogue, so
    // each is tested for itself; a pack beyond the end of one still shows its other texts.
    if (i < diamondCount.size() && diamondCount[i]) diamondCount[i]->text = std::to_string(pack.count);
    if (i < price.size() && price[i]) price[i]->text = pack.price;
    if (pack.discount.empty() || i >= offItems.size() || !offItems[i]) return;
    offItems[i]->SetActive(true);
    if (offItems[i]->childCount() > 0)
        if (auto* text = offItems[i]->GetChild(0)->GetComponent<engine::Text>()) text->text = pack.discount;
}

void DiamondShopHudManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void DiamondShopHudManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void DiamondShopHudManager::OnEnable() {
    // A second copy of the page does not hold the instance and leaves its texts alone.
    if (ins == this) Fill();
}

void DiamondShopHudManager::Fill() {
    if (!ServerApi::CheckInternetConnection()) {
        engine::SetShown(warningMsg, true);
        engine::SetShown(diamondShop, false);
        engine::SetShown(memberShipButton, false);
        return;
    }
    engine::SetShown(warningMsg, false);
    engine::SetShown(diamondShop, true);
    const DiamondShopManager* shop = DiamondShopManager::ins;
    // Without a catalogue manager the shop stays open with the texts it already had.
    if (!shop) return;
    for (size_t i = 0; i < shop->items.size(); ++i) {
        ShowPackTexts(offItems, diamondCount, price, shop->items[i], i);
        if (shop->items[i].type != DiamondShopManager::kFestivalType) {
            engine::SetShown(memberShipButton, true);
            continue;
        }
        engine::SetShown(memberShipButton, false);
        if (timeWarpDays) timeWarpDays->text = std::to_string(shop->day_time_warp) + "Day";
        // This is a copy of the time left at this moment, so the text is right at once instead of
        // waiting up to a second for the next tick.
        hour = shop->hours;
        min = shop->min;
        sec = shop->sec;
        if (expirationDate) expirationDate->text = DiamondShopManager::CountdownText(hour, min, sec);
    }
}

void DiamondShopHudManager::Get30Diamond() {
    if (Store()) Store()->Get30Diamond();
}
void DiamondShopHudManager::Get180Diamond() {
    if (Store()) Store()->Get180Diamond();
}
void DiamondShopHudManager::Get420Diamond() {
    if (Store()) Store()->Get420Diamond();
}
void DiamondShopHudManager::Get960Diamond() {
    if (Store()) Store()->Get960Diamond();
}
void DiamondShopHudManager::Get2550Diamond() {
    if (Store()) Store()->Get2550Diamond();
}
void DiamondShopHudManager::Get5700Diamond() {
    if (Store()) Store()->Get5700Diamond();
}
void DiamondShopHudManager::GetLimitedOfferButton() {
    if (Store()) Store()->GetLimitedOffer();
}

void DiamondShopHudManager::MemberShipButton() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenGoldMemberShipPopUp();
}

void DiamondShopHudManager::OnClickedBuy(int ShopItem) {
    const DiamondShopManager* shop = DiamondShopManager::ins;
    // The negative test must come before the cast, which would turn -1 into a huge position. An
    // empty catalogue, as before the server's reply, makes every position out of range.
    if (!shop || ShopItem < 0 || static_cast<size_t>(ShopItem) >= shop->items.size()) return;
    if (Store()) Store()->BuyItem(shop->items[static_cast<size_t>(ShopItem)].sku);
}
