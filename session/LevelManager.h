#pragma once

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "session/STRUCT_level.h"

// The player's level and experience. So far the current row that the playfield reads.
class LevelManager : public engine::Component, public engine::StateSource {
  public:
    static inline LevelManager* ins = nullptr;

    STRUCT_level currentLevel;
    double currentXp = 0;

    STRUCT_level GetCurrentLevel() const { return currentLevel; }
    double GetCurrentXp() const { return currentXp; }

    std::string StateName() const override { return "LevelManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
