#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The scene effects. So far the calls of the currencies and the board; the effect art is not
// built yet.
class ParticleManager : public engine::Component {
  public:
    static inline ParticleManager* ins = nullptr;

    // Where collected coins fly from.
    static constexpr int centerPos = 0;

    // The marker effect of the level-up page's milestone bar.
    engine::Prefab circleStarParticle;

    void CollectDiamonds();
    void CollectCoins(int mode);
    void PlayStartPointParticle();
    void CarDeletingParticle(engine::Vector3 position);
    void PlayFxBehindNewCar(engine::Vector3 position);
    void PlayFxAfterMerge(engine::Vector3 position);
    void PlayPoofStar(engine::Vector3 position);

    // Not built yet; the last label and the bursts are counted.
    void PlayBoosterLabel(int icon) { lastBoosterLabel = icon; }
    void PlayBoxParticle(engine::Vector3 /*position*/) { ++boxParticlePlays; }

    int lastBoosterLabel = 0;
    int boxParticlePlays = 0;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
