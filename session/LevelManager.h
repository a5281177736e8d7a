#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "session/STRUCT_level.h"

// The player's level row and the experience gathered toward the next level.
class LevelManager : public engine::Component, public engine::StateSource {
  public:
    static inline LevelManager* ins = nullptr;
    // Far past any level a player reaches; a saved index above it is held there.
    static constexpr int kMostLevelIndex = 100000;
    static constexpr int kLevelUpsPerFrame = 4;

    STRUCT_level currentLevel;
    // Never negative after a load.
    double currentXp = 0;

    // One gain may pass several levels; each level passed opens its own page. A few levels are
    // passed in one frame, the rest in the next frames.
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
    void Update() override;
    void OnDestroy() override;

  private:
    void TellOthersOfNextLevel(int newLevelIndex) const;
    bool LevelReached() const;
    void PassReachedLevels();
    static double SavedXp(const std::string& key, double xp, double threshold);

    int64_t levelUpFrame_ = -1;
    int levelUpsThisFrame_ = 0;
    // A gain's levels not yet passed; only a gain passes levels, never a loaded amount.
    bool levelsPending_ = false;
};
