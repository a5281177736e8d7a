/*
 * Supplies the race-earning side of a shop rung, backed by `RaceEarningIncreaseRepository`. The
 * base class's hooks read the row, progress and picture from it, and `BuyThisItem` records the new
 * rung there.
 */
#include "store/EarningIncreaseShopItemController.h"

#include "store/ENUM_OtherShopItemType.h"
#include "store/OthersShopManager.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "ui/CongratulatonManeger.h"

STRUCT_shopItemProps EarningIncreaseShopItemController::Rung(int position) const {
    return RaceEarningIncreaseRepository::ins ? RaceEarningIncreaseRepository::ins->GetItemByIndex(position)
                                              : STRUCT_shopItemProps{};
}

int EarningIncreaseShopItemController::LastOwnedPosition() const {
    return RaceEarningIncreaseRepository::ins ? RaceEarningIncreaseRepository::ins->LastOwnedPosition() : -1;
}

std::string EarningIncreaseShopItemController::Picture(int position) const {
    const RaceEarningIncreaseRepository* ladder = RaceEarningIncreaseRepository::ins;
    // Both ends are checked, so a position without a picture gives an empty name instead of
    // reading outside the list.
    if (!ladder || position < 0 || position >= static_cast<int>(ladder->earningSprite.size())) return {};
    return ladder->earningSprite[static_cast<size_t>(position)];
}

// The word "Car" and 40 percent give "Car race earning increase 40%".
void EarningIncreaseShopItemController::Describe(const std::string& vehicleWord) {
    if (descripiton)
        descripiton->text = vehicleWord + " race earning increase " + std::to_string(item.percentage) + "%";
}

void EarningIncreaseShopItemController::BuyThisItem() {
    // A failed payment ends the purchase before the ladder or the page changes.
    if (!PayForRung()) return;
    RaceEarningIncreaseRepository* ladder = RaceEarningIncreaseRepository::ins;
    if (ladder) ladder->OwnItem(itemIndex);
    OthersShopManager* page = OthersShopManager::ins;
    const int type = static_cast<int>(ENUM_OtherShopItemType::raceEarningIncreasement);
    // Only a rung that exists is unlocked: from position 3 that is position 4, from the last one
    // none.
    if (page && ladder && itemIndex + 1 < ladder->RungCount())
        if (Shop::Others::IOtherShopItemController* next = page->GetItemByIndex(itemIndex + 1, type))
            next->SetButtonUnlocked();
    SetAsOwned();
    item.isOwned = true;
    // Runs after the rung is owned and the next one unlocked, so the page is refreshed from the
    // new state.
    if (page) page->UpdateBuyingPossibility();
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetOtherShopCongratonEvent(type, Picture(itemIndex), item.percentage);
}
