#pragma once

#include "engine/core/Component.h"

// Quests. So far the session's load and save calls; quests are not built yet.
class QuestRepository : public engine::Component {
  public:
    static inline QuestRepository* ins = nullptr;

    void LoadProgressAndStatus() {}
    void SaveProgressAndStatus() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
