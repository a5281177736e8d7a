#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "ui/ENUM_coinParticleMode.h"

// The scene effects. So far the coin and diamond collect effects and the calls of the
// currencies, the board and the boosters; the remaining effect art is not built yet.
class ParticleManager : public engine::Component {
  public:
    static constexpr int kCoinsPerCollect = 6;
    // Where collected coins fly from.
    static constexpr int centerPos = 0;

    static inline ParticleManager* ins = nullptr;

    // The marker effect of the level-up page's milestone bar.
    engine::Prefab circleStarParticle;
    // A flying coin (with CollectCoins) and the diamond-collect effect (with CollectDiamonds).
    engine::Prefab coinParticle;
    engine::Prefab diamondCollectParticle;
    engine::Ref<engine::GameObject> collectParent;

    void CollectDiamonds();
    void CollectCoins(ENUM_coinParticleMode mode);
    void CollectCoins(int mode) { CollectCoins(static_cast<ENUM_coinParticleMode>(mode)); }
    void PlayCoinCollectFx(int mode);
    void PlayCollectFx();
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
