#pragma once

// The quest tables. So far the glory threshold reached.
class QuestRepository {
  public:
    static inline int currentGloryQuest = 0;

    static int CurrentGloryQuest() { return currentGloryQuest; }
};
