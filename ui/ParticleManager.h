#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The scene effects. So far the exhaust trails of racing vehicles and the calls of the currencies
// and the board; the effect art is not built yet.
class ParticleManager : public engine::Component {
  public:
    static inline ParticleManager* ins = nullptr;

    engine::Prefab fireParticle;
    engine::Prefab turboParticle;

    void CollectDiamonds();
    void PlayStartPointParticle();
    void CarDeletingParticle(engine::Vector3 position);
    void PlayFxBehindNewCar(engine::Vector3 position);
    void PlayFxAfterMerge(engine::Vector3 position);
    void PlayPoofStar(engine::Vector3 position);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
