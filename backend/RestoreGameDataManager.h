#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The restored-data flag, and the restore-data page that offers the game server's saved copy.
// Once the flag is set the periodic cloud upload of the game data runs.
class RestoreGameDataManager : public engine::Component, public engine::StateSource {
  public:
    static inline RestoreGameDataManager* ins = nullptr;
    static constexpr double kRestartAfterReloadSeconds = 1;

    // A restore, or an override at the first level, was chosen in this process; the tutorial
    // keeps its bottom panel hidden.
    static inline bool isRestoredGame = false;

    // The restored-data flag: set once a restore, an account switch or an online start has
    // settled which copy of the game is kept; it is never cleared.
    bool isNotFirst = false;
    // The restore-data page is open.
    bool isOpen = true;

    void RestoredDataFlag();
    void LoadRestoredDataFlag();
    // Uploads the game data once the flag is set. Virtual so a test can record it.
    virtual void SaveGameData();

    // ---- restore-data page ----
    void OnRestoreButtonClick();
    void RestoreDataButton();
    void OnContinueButtonClick();
    void OverrideDataButton();
    void LoadGameData();
    // Reloads every manager's state from the preferences, then restarts the game.
    void LoadingPrefabDataToVar();

    std::string StateName() const override { return "RestoreGameDataManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine RestartSoon();
    int uploadsStarted_ = 0;
};
