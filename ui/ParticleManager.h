#pragma once

#include "engine/core/Component.h"

class ParticleManager : public engine::Component {
  public:
    static inline ParticleManager* ins = nullptr;

    void CollectDiamonds();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
