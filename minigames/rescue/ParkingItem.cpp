#include "minigames/rescue/ParkingItem.h"

#include "minigames/rescue/Box.h"
#include "minigames/rescue/MergeItem.h"

MergeItem* ParkingItem::MakeItem(const engine::Prefab& item) {
    if (!holder || !item) return nullptr;
    engine::GameObject* made = engine::GameObject::Instantiate(item, holder.get());
    made->transform().SetLocalPosition({0, 0, 0});
    MergeItem* merge = made->GetComponent<MergeItem>();
    return merge ? merge : made->AddComponent<MergeItem>();
}

void ParkingItem::GenerateRandomItem(const engine::Prefab& item, bool fx) {
    if (MergeItem* made = MakeItem(item)) made->RandomLevel(fx);
}

void ParkingItem::GenerateSpecificItem(const engine::Prefab& item, int level, bool fx) {
    if (MergeItem* made = MakeItem(item)) made->SpecificLevel(level, fx);
}

// At once, so that the slot counts as empty for what is put into it next.
void ParkingItem::DestroyItemInParking() {
    if (!holder) return;
    while (holder->childCount() > 0)
        engine::GameObject::DestroyImmediate(holder->GetChild(holder->childCount() - 1));
}

int ParkingItem::ParkedItemsCount() const {
    return holder ? static_cast<int>(holder->childCount()) : 0;
}

MergeItem* ParkingItem::Item() const {
    return holder ? holder->GetComponentInChildren<MergeItem>(true) : nullptr;
}

Box* ParkingItem::HeldBox() const {
    return holder ? holder->GetComponentInChildren<Box>(true) : nullptr;
}
