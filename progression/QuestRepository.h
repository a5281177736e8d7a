#pragma once

#include "engine/core/Component.h"

// Quests. So far the session's load and save calls and the glory threshold; quests are not built
// yet.
class QuestRepository : public engine::Component {
  public:
    static inline QuestRepository* ins = nullptr;
    // The glory threshold reached, which an achievement prize appends to the quest window.
    static inline int currentGloryQuest = 0;

    static int CurrentGloryQuest() { return currentGloryQuest; }

    void LoadProgressAndStatus() {}
    void SaveProgressAndStatus() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
