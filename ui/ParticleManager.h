#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The effect templates of the playfield. So far the two exhaust trails of racing vehicles and
// the diamond collection.
class ParticleManager : public engine::Component {
  public:
    static inline ParticleManager* ins = nullptr;

    engine::Prefab fireParticle;
    engine::Prefab turboParticle;

    void CollectDiamonds();
    // Board effects; the effect art is not built yet.
    void PlayStartPointParticle();
    void CarDeletingParticle(engine::Vector3 position);
    void PlayFxBehindNewCar(engine::Vector3 position);
    void PlayFxAfterMerge(engine::Vector3 position);
    void PlayPoofStar(engine::Vector3 position);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
