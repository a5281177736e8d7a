#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "playfield/ENUM_boxMode.h"

// Makes delivery boxes. So far the flags the parking lot clears, the queue of boxes waiting for a
// free slot, and the drop of one box.
class BoxManager : public engine::Component, public engine::StateSource {
  public:
    struct boxQueue {
        ENUM_boxMode boxMode = ENUM_boxMode::_randomBox;
        int carIndex = 0;
    };

    static inline BoxManager* ins = nullptr;

    int makingTime = 20;
    std::vector<boxQueue> bonusBoxQueue;
    bool RewardBoxIsInParking = false;
    bool CrossSellingIsInParking = false;
    bool getBonusBox = false;
    bool vipInLot = false;

    // Drops the first queued box on a random free slot.
    void MakingBoxQueue();
    // slotIndex -1: a random free slot. Callers make sure one is free.
    void InstantiateBox(int carIndex, int enumBoxMode, int slotIndex);
    // count boxes of the mode holding the level (0 or less: the gift level), queued while the
    // parking is full.
    void MakingBonusBox(int count, int boxMode, int carIndex);
    // Clears the bonus-box mark; the booster label itself belongs to the effects.
    void PlayAnimaitionAndSoundAfterBonusBox(int icon = 2);

    std::string StateName() const override { return "BoxManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
