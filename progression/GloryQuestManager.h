#pragma once

#include "engine/core/Component.h"

// The glory quest's claim: a medal, and the next smaller threshold.
class GloryQuestManager : public engine::Component {
  public:
    static inline GloryQuestManager* ins = nullptr;

    void ClaimGloryItem();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
