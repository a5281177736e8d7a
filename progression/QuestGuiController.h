#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "progression/STRUCT_quest.h"

class QuestItemController;

// The quest window: the achievement quests with the glory quest below them, and the daily
// quests. Both lists are filled afresh each time the window shows.
class QuestGuiController : public engine::Component {
  public:
    static inline QuestGuiController* ins = nullptr;

    int lvl_Central = 0;
    engine::Ref<engine::GameObject> dailyQuestContent;
    engine::Ref<engine::GameObject> achievementsQuestContent;
    // Fills a fresh item object, which carries a QuestItemController.
    engine::Prefab questItemPrefab;
    std::vector<std::string> prizesSprite;
    engine::Ref<engine::GameObject> dailyTitle;

    void ShowWindow();
    void FillQuestItems(const std::vector<STRUCT_quest>& quests);
    void FillGloryQuestItems(int threshold);
    void FillDailyQuestItems(const std::vector<STRUCT_quest>& quests);
    void AddItemToQuest(int id);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    QuestItemController* NewItem(engine::GameObject& content, const std::string& name);

    // The one glory item, replaced by each glory fill.
    engine::Ref<engine::GameObject> gloryItem_;
};
