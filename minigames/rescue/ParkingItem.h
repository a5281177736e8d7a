#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Box;
class MergeItem;

// One slot of the rescue board: whatever lives under its holder is its content.
class ParkingItem : public engine::Component {
  public:
    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::GameObject> indicator;

    void GenerateRandomItem(const engine::Prefab& item, bool fx);
    void GenerateSpecificItem(const engine::Prefab& item, int level, bool fx);
    void DestroyItemInParking();
    int ParkedItemsCount() const;
    // The item or box the slot holds, or null.
    MergeItem* Item() const;
    Box* HeldBox() const;

  private:
    MergeItem* MakeItem(const engine::Prefab& item);
};
