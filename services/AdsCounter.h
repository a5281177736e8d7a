#pragma once

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// The number of rewarded videos displayed in the current quest day, stored under WatchAds.
class AdsCounter : public engine::Component, public engine::StateSource {
  public:
    static inline AdsCounter* ins = nullptr;

    int watchedAds = 0;

    void LoadWatchedAdsCount();
    void SaveWatchedAdsCount() const;
    int GetWatchedAds();
    // One more displayed video, stored at once.
    void SetWatchedAds();
    // A new quest day: none watched, stored at once.
    void ResetWatchedAds();

    std::string StateName() const override { return "AdsCounter"; }
    nlohmann::json DumpState() const override { return {{"watchedAds", watchedAds}}; }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
