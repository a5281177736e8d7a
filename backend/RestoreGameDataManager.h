#pragma once

#include "engine/core/Component.h"

// Cloud restore of the game data. So far the start-up call; the restore is not built yet.
class RestoreGameDataManager : public engine::Component {
  public:
    static inline RestoreGameDataManager* ins = nullptr;

    // The restore page is up.
    bool isOpen = false;

    void LoadRestoredDataFlag() {}
    // Uploads the game data unless it is a first start's; the cloud copy is not built yet.
    // Virtual so a test can record it.
    virtual void SaveGameData() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
