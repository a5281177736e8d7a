/*
 * Supplies the vehicle-discount side of a shop rung: its row, progress and picture come from
 * `CarDiscountRepository`, and a purchase is recorded there. Without the repository the row is a
 * default one, the progress -1 and the picture empty.
 */
#include "store/DiscountShopItemController.h"

#include "services/FirebaseAnalytics.h"
#include "services/FirebaseParameterNames.h"
#include "session/ShopManager.h"
#include "store/CarDiscountRepository.h"
#include "store/ENUM_OtherShopItemType.h"
#include "store/OthersShopManager.h"
#include "ui/CongratulatonManeger.h"

STRUCT_shopItemProps DiscountShopItemController::Rung(int position) const {
    return CarDiscountRepository::ins ? CarDiscountRepository::ins->GetItemByIndex(position)
                                      : STRUCT_shopItemProps{};
}

int DiscountShopItemController::LastOwnedPosition() const {
    return CarDiscountRepository::ins ? CarDiscountRepository::ins->LastOwnedPosition() : -1;
}

std::string DiscountShopItemController::Picture(int position) const {
    const CarDiscountRepository* ladder = CarDiscountRepository::ins;
    if (!ladder || position < 0 || position >= static_cast<int>(ladder->discountSprite.size())) return {};
    return ladder->discountSprite[static_cast<size_t>(position)];
}

// For the word "cars" and 15 percent the texts are "All cars 15% off" and "15%  off".
void DiscountShopItemController::Describe(const std::string& vehicleWord) {
    const std::string percent = std::to_string(item.percentage);
    if (descripiton) descripiton->text = "All " + vehicleWord + " " + percent + "% off";
    if (offDiscount) offDiscount->text = percent + "%  off";
}

void DiscountShopItemController::BuyThisItem() {
    // Payment comes first; when it fails, nothing is owned, unlocked or logged.
    if (!PayForRung()) return;
    CarDiscountRepository* ladder = CarDiscountRepository::ins;
    if (ladder) ladder->OwnItem(itemIndex);
    OthersShopManager* page = OthersShopManager::ins;
    const int type = static_cast<int>(ENUM_OtherShopItemType::carDiscount);
    // The last rung has no successor: with ten rungs, buying position 9 unlocks nothing.
    if (page && ladder && itemIndex + 1 < ladder->RungCount())
        if (Shop::Others::IOtherShopItemController* next = page->GetItemByIndex(itemIndex + 1, type))
            next->SetButtonUnlocked();
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::BuyingDiscount, "Level",
                                static_cast<int32_t>(itemIndex));
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetOtherShopCongratonEvent(type, Picture(itemIndex), item.percentage);
    SetAsOwned();
    item.isOwned = true;
    // Car prices and the page's buying state are refreshed only after the rung is recorded as
    // owned.
    if (ShopManager::ins) ShopManager::ins->UpdateCarPrices();
    if (page) page->UpdateBuyingPossibility();
}
