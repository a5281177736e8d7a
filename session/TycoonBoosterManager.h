#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "session/ENUM_tycoonBoosterType.h"

// The three permanent upgrades bought by giving up vehicles: their levels, their save and the
// two formulas every reader of a level goes through.
class TycoonBoosterManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kTopLevel = 29;
    static constexpr int kHighestRequiredCar = 135;

    static inline TycoonBoosterManager* ins = nullptr;

    int allPlanesSpeedCurrentLevel = 0;
    int exchangeRateCurrentLevel = 0;
    int offlineEarningCurrentLevel = 0;

    // The current and the next percentage, level x step and (level + 1) x step, in single
    // precision.
    static std::array<float, 2> CalculatePercentage(int currentLevelNum, float increaseValue);
    // The vehicle level three of which pay for the upgrade's next level.
    static int CalculateCurrentNeededCarIndex(int currentLevelNum, int firstNeededCarIndex);
    void LoadCurrentLevelNum();
    void SaveCurrentLevelNum() const;
    void AddToCurrentLevel(ENUM_tycoonBoosterType type);
    int& LevelOf(ENUM_tycoonBoosterType type);

    std::string StateName() const override { return "TycoonBoosterManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
