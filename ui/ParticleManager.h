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

  protected:
    void Awake() override;
    void OnDestroy() override;
};
