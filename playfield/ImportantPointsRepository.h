#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The scene anchors the playfield places things at.
class ImportantPointsRepository : public engine::Component {
  public:
    static inline ImportantPointsRepository* ins = nullptr;

    engine::Ref<engine::GameObject> raceStartPoint;  // where racing vehicles appear
    engine::Ref<engine::GameObject> CenterOfGame;    // where the parking lot is built
    engine::Ref<engine::GameObject> startPointBox;   // height boxes drop from
    engine::Ref<engine::GameObject> diamond;
    engine::Ref<engine::GameObject> diamondCollectParent;
    engine::Ref<engine::GameObject> topCoin;
    engine::Ref<engine::GameObject> centerCoin;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
