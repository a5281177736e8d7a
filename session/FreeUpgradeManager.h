#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "session/STRUCT_freeUpgradeModel.h"

// Whether a vehicle about to be bought may be offered a few levels higher instead: a table row
// for the level, its chance, a pause between offers and at most 10 offers before a day's rest.
// Times are UTC seconds counted from the year 1.
class FreeUpgradeManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr const char* kTablePath = "Jsons/REPO_freeUpgrade";
    static constexpr double kLastFreeCarDelaySeconds = 1;
    static constexpr int64_t kRestSeconds = 86400;
    static constexpr int64_t kLaterIntervalSeconds = 300;

    static inline FreeUpgradeManager* ins = nullptr;

    std::vector<STRUCT_freeUpgradeModel> freeUpgradeModels;
    int maxCanBuyPlaneLevel = 0;
    int startLevel = 6;
    int maxEarnedUpgradeTime = 10;
    int64_t freeUpgradeInterval = 60;
    int64_t lastShowFreeUpgradeTime = 0;
    int earnedTime = 0;
    int addedLevel = 0;

    bool ShouldShowUpgrade(int carLevel);
    int GetAddedCarLevel() const { return addedLevel; }
    void UpdateLastShowTime();
    void IncreaseEarnedTime();
    void ChangeIntervalTime() { freeUpgradeInterval = kLaterIntervalSeconds; }
    void SetLastFreeCar();
    void LoadFreeUpgradeData();
    void SaveFreeUpgradeData() const;
    // Reads the shipped table: the object reader first, the bare-array reader when that fails.
    void LoadTable();

    std::string StateName() const override { return "FreeUpgradeManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine SetLastFreeCarLater();
};
