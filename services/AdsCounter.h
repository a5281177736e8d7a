#pragma once

#include "engine/core/Component.h"

// The number of rewarded videos watched, stored under WatchAds.
class AdsCounter : public engine::Component {
  public:
    static inline AdsCounter* ins = nullptr;

    int watchedAds = 0;

    void LoadWatchedAdsCount();
    void SaveWatchedAdsCount() const;
    int GetWatchedAds();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
