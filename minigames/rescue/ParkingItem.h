#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Box;
class Exp;
class MergeItem;
class PopUps;

// One slot of the rescue board: whatever lives under its holder is its content.
class ParkingItem : public engine::Component {
  public:
    // A merge: the two slide apart and together, then the target grows and settles.
    static constexpr float kMergeSpread = 0.75f;
    static constexpr double kMergeSlideSeconds = 0.2;
    static constexpr float kMergeGrowth = 1.4f;
    static constexpr double kMergeGrowSeconds = 0.1;
    static constexpr double kMoveSeconds = 0.1;
    static constexpr int kMergeTargetOrder = 145;
    static constexpr int kMergeDraggedOrder = 150;
    static constexpr int kRestOrder = 100;

    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<Exp> _exp;
    engine::Ref<PopUps> _popUps;

    // Drops the level's next box into parkingItem.
    void GenerateBox(ParkingItem* parkingItem);
    void GenerateRandomItem(const engine::Prefab& item, bool fx);
    void GenerateSpecificItem(const engine::Prefab& item, int level, bool fx);
    void DestroyItemInParking();
    int ParkedItemsCount() const;
    // The item or box the slot holds, or null.
    MergeItem* Item() const;
    Box* HeldBox() const;

    // The drop rule for `dragged` released over this slot: merge, swap, move or fly back.
    // `callBack` runs when a move has arrived.
    void CheckMerging(MergeItem& dragged, std::function<void()> callBack);
    void EnableMergeIndicator(const MergeItem& dragged);
    void DisableMergeIndicator();
    // The experience of a merge that reaches `newLevel`.
    static int MergeXp(int newLevel);

  protected:
    void Start() override;

  private:
    MergeItem* MakeItem(const engine::Prefab& item);
    void Merge(MergeItem& target, MergeItem& dragged, ParkingItem& source);
    void MergeStep(MergeItem& target, engine::GameObject* dragged);
};
