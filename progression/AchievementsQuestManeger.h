/*
 * Keeps the list of quest item controllers and handles a claim, which settles the quest, hands its
 * prize to the congratulations page and drops the item's entry.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class QuestItemController;

// Claims of achievement quests.
class AchievementsQuestManeger : public engine::Component {
  public:
    static inline AchievementsQuestManeger* ins = nullptr;

    std::vector<engine::Ref<QuestItemController>> questItemController;

    void AddToQuestList(QuestItemController* item);
    void ClaimQuestItem(QuestItemController* item);
    void UpdateQuestItem(int id);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
