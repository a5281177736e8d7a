#pragma once

#include "engine/core/Component.h"

// Cloud restore of the game data. So far the start-up call; the restore is not built yet.
class RestoreGameDataManager : public engine::Component {
  public:
    static inline RestoreGameDataManager* ins = nullptr;

    // The restored-data flag: set once a restore, an account switch or an online start has
    // settled which copy of the game is kept; it is never cleared.
    bool isNotFirst = false;
    // The restore-data page is open.
    bool isOpen = false;

    void RestoredDataFlag();
    void LoadRestoredDataFlag();
    // Uploads the game data unless it is a first start's; the cloud copy is not built yet.
    // Virtual so a test can record it.
    virtual void SaveGameData() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
