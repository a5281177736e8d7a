#pragma once

#include "engine/core/Component.h"

// The offline-earnings page. So far what the offline absence hands it; the page's texts,
// ad factor and buttons are not built yet.
class OfflineEarningManager : public engine::Component {
  public:
    static inline OfflineEarningManager* ins = nullptr;

    // The prize shown, bonuses included.
    double prize = 0;
    // 0: the coin effect does not play when the prize is paid.
    int activeParticle = 1;

    void SetOfflineErarningPrize(double offlinePrize, int particleState, int absenceTime);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
