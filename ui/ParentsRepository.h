#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The parents under which the playfield creates its objects; the repository's own object holds
// the race-place signs.
class ParentsRepository : public engine::Component {
  public:
    static inline ParentsRepository* ins = nullptr;

    engine::Ref<engine::GameObject> instantiatedCarsInParking;
    engine::Ref<engine::GameObject> instantiatedCardInRace;
    engine::Ref<engine::GameObject> map;
    engine::Ref<engine::GameObject> rewardAmountsAfterRound;
    engine::Ref<engine::GameObject> particles;
    engine::Ref<engine::GameObject> FX;
    engine::Ref<engine::GameObject> SlotBoarders;
    engine::Ref<engine::GameObject> CenterCoinUI;
    engine::Ref<engine::GameObject> Ufo;
    engine::Ref<engine::GameObject> mapRace;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
