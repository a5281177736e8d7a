#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

// The end line's two pools: the coin texts shown where a vehicle passed and the line's burst.
// Objects are reused round-robin; a wrap while the first object still shows grows the pool by one.
class ParticlePoolManager : public engine::Component {
  public:
    int PoolSize = 20;
    std::vector<engine::Ref<engine::GameObject>> PoolObjects;
    engine::Ref<engine::GameObject> Parent;
    engine::Prefab refObject;
    std::vector<engine::Ref<engine::GameObject>> PoolObjectsParticle;
    engine::Prefab refObjectParticle;
    float particleDuration = 0;
    int _curIndex = 0;
    int _curIndexParticle = 0;
    bool IsCoinInit = false;
    bool IsParticleInit = false;

    void ShowCoinIndicator(float Time, double CoinEarning, engine::Vector3 position);
    void ShowCoinParticle();
    void ExpandPool();
    void ExpandPoolParticle();
    engine::GameObject* CreateCoinIndicator();
    engine::GameObject* CreateParticle();

  private:
    struct Pool {
        std::vector<engine::Ref<engine::GameObject>>& objects;
        int& index;
        std::vector<int>& showings;
    };
    engine::GameObject* TakeNext(Pool pool, engine::GameObject* (ParticlePoolManager::*create)());
    engine::Routine ShowFor(engine::Ref<engine::GameObject> object, double seconds,
                            std::vector<int>& showings, size_t slot);

    // How often each object was shown: a hide only ends the showing that asked for it.
    std::vector<int> coinShowings_;
    std::vector<int> particleShowings_;
    engine::Vector3 particlePosition_{};
};
