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
    // The effects are not built yet; each play is counted.
    void PlayBoosterLabel(int icon) { lastBoosterLabel = icon; }
    void PlayFxBehindNewCar(engine::Vector3 /*position*/) { ++newCarFxPlays; }
    void PlayBoxParticle(engine::Vector3 /*position*/) { ++boxParticlePlays; }

    int lastBoosterLabel = 0;
    int newCarFxPlays = 0;
    int boxParticlePlays = 0;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
