#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class InGameNotification : public engine::Component {
  public:
    static inline InGameNotification* ins = nullptr;

    engine::Ref<engine::GameObject> shopFreeTag;
    engine::Ref<engine::GameObject> dailyRewardTag;
    engine::Ref<engine::GameObject> videoButtonTag;

    void ShowShopFreeTag();
    // The shop's free badge is hidden; the 300 s re-arm of the single hide is not built yet.
    void HideShopFreeTags();
    void HideShopFreeTag() { HideShopFreeTags(); }
    void ShowDailyRewardTag();
    void ShowVideoCarTag();
    void HideVideoCarTag();
    // Shows the quest badge once the merge quest is ready; the quests are not built yet.
    void CheckComplateMergeQuest();
    // Re-evaluates the quest badge when the quest window closes; the quests are not built yet.
    void DoneQuestOpenItem() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
