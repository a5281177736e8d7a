#pragma once

#include <array>

#include "engine/core/Component.h"

class TycoonBoosterManager : public engine::Component {
  public:
    static inline TycoonBoosterManager* ins = nullptr;

    int allPlanesSpeedCurrentLevel = 0;
    int exchangeRateCurrentLevel = 0;
    int offlineEarningCurrentLevel = 0;

    static std::array<float, 2> CalculatePercentage(int currentLevelNum, float increaseValue);
    // The session's load and save of the levels; not built yet.
    void LoadCurrentLevelNum() {}
    void SaveCurrentLevelNum() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
