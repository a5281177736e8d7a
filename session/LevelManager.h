#pragma once

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "session/STRUCT_level.h"

// The player's level row and the experience gathered toward the next level.
class LevelManager : public engine::Component, public engine::StateSource {
  public:
    static inline LevelManager* ins = nullptr;

    STRUCT_level currentLevel;
    // Never negative after a load.
    double currentXp = 0;

    // One gain may pass several levels; each level passed opens its own page.
    void AddXp(double xpValue);
    bool IsLevelUpBeforeAddXp(double xpValue) const;
    void GotoNextLevel(int newLevelIndex);

    void LoadCurrentLevelIndexAndXp();
    void SaveCurrentLevelIndexAndXp() const;

    STRUCT_level GetCurrentLevel() const { return currentLevel; }
    double GetCurrentXp() const { return currentXp; }
    void UpdateLevelBarHud(int levelindex, double currentXp, double allXp) const;

    std::string StateName() const override { return "LevelManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void TellOthersOfNextLevel(int newLevelIndex) const;
};
