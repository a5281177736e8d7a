#pragma once

#include "engine/core/Component.h"

class ShopManager : public engine::Component {
  public:
    static inline ShopManager* ins = nullptr;

    bool adsAvaiable = true;

    bool ShowAdsTimer() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
