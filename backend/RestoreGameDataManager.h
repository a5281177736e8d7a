#pragma once

#include "engine/core/Component.h"

// Cloud restore of the game data. So far the start-up call; the restore is not built yet.
class RestoreGameDataManager : public engine::Component {
  public:
    static inline RestoreGameDataManager* ins = nullptr;

    void LoadRestoredDataFlag() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
