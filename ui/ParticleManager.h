#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "ui/ENUM_coinParticleMode.h"

// The scene effects. So far the exhaust trails of racing vehicles, the coin and diamond collect
// effects, and the calls of the currencies, the board and the boosters; the remaining effect art
// is not built yet.
class ParticleManager : public engine::Component {
  public:
    static constexpr int kCoinsPerCollect = 6;

    static inline ParticleManager* ins = nullptr;

    engine::Prefab fireParticle;
    engine::Prefab turboParticle;
    // A flying coin (with CollectCoins) and the diamond-collect effect (with CollectDiamonds).
    engine::Prefab coinParticle;
    engine::Prefab diamondCollectParticle;
    engine::Ref<engine::GameObject> collectParent;

    void CollectDiamonds();
    void CollectCoins(ENUM_coinParticleMode mode);
    void PlayCoinCollectFx(int mode);
    void PlayCollectFx();
    engine::Routine PlayBoosterLabel(int icon);
    void PlayStartPointParticle();
    void CarDeletingParticle(engine::Vector3 position);
    void PlayFxBehindNewCar(engine::Vector3 position);
    void PlayFxAfterMerge(engine::Vector3 position);
    void PlayPoofStar(engine::Vector3 position);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
