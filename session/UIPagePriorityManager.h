#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// Keeps the level-up page behind the unlocked-vehicle page and tells which of them shows.
class UIPagePriorityManager : public engine::Component, public engine::StateSource {
  public:
    static inline UIPagePriorityManager* ins = nullptr;

    bool isLevelUp = false;
    bool isUnlockedCar = false;

    void ShowLevelUpPage(int level);
    void ShowUnlockedPage(int carIndex);
    void SetDeactiveLevelUpState() { isLevelUp = false; }
    void SetDeactiveUnlockedPageState() { isUnlockedCar = false; }
    bool GetLevelUpState() const { return isLevelUp; }
    bool GetUnlockPageState() const { return isUnlockedCar; }

    std::string StateName() const override { return "UIPagePriorityManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
    // The page checks end with the object; their levels must not hold up later pages.
    void OnDisable() override { pendingLevels_.clear(); }

  private:
    // Waits while the unlocked-vehicle page or an earlier level's page is up, then opens the
    // level-up page for the level.
    engine::Routine LevelUpPageCheck(int level);
    bool MayOpenLevelUpPage(int level) const;

    // Levels passed whose page has not opened yet, oldest first: one gain that passes several
    // levels shows each level's page (and pays its rewards) in turn.
    std::deque<int> pendingLevels_;
};
