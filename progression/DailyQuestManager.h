#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class QuestItemController;

// Claims of daily quests.
class DailyQuestManager : public engine::Component {
  public:
    static inline DailyQuestManager* ins = nullptr;

    std::vector<engine::Ref<QuestItemController>> dailyQuestItemController;

    void AddToQuestList(QuestItemController* item);
    void ClaimDailyItem(QuestItemController* item);
    void UpdateDailyQuestItem(int id);
    // A day reset of its own; the one that runs is the repository's at load.
    void IsReloadDailyQuest();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
