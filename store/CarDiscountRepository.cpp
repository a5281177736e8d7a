/*
 * Keeps the vehicle-discount ladder as one shared instance, which loads its rung table once it has
 * claimed that place. Purchases move the last owned position, and the current discount is read
 * back from that position.
 */
#include "store/CarDiscountRepository.h"

#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { CarDiscountRepository::ins = nullptr; });
}  // namespace

void CarDiscountRepository::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    LoadFromJson();
}

void CarDiscountRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void CarDiscountRepository::LoadFromJson() {
    if (!assetsUrl.empty()) ReadTable(assetsUrl);
}

void CarDiscountRepository::OwnItem(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= RungCount()) {
        engine::Debug::LogError("No discount rung " + std::to_string(itemIndex));
        return;
    }
    STRUCT_shopItemProps& rung = items[static_cast<size_t>(itemIndex)];
    // Returning before SetLastOwned matters: with rung 2 last owned, a repeated call for an owned
    // rung 1 leaves the position at 2.
    if (rung.isOwned) return;
    SetLastOwned(itemIndex);
    rung.isOwned = true;
}

STRUCT_shopItemProps CarDiscountRepository::GetCurrenItem() const {
    return RungOrEmpty(LastOwnedPosition());
}

void CarDiscountRepository::LoadLastIsOwnedCarDiscount() {
    LoadOwned();
}

void CarDiscountRepository::SaveLastIsOwnedCarDiscount() const {
    SaveOwned();
}
