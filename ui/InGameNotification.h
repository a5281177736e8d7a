#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class InGameNotification : public engine::Component {
  public:
    static inline InGameNotification* ins = nullptr;

    engine::Ref<engine::GameObject> shopFreeTag;
    engine::Ref<engine::GameObject> dailyRewardTag;
    engine::Ref<engine::GameObject> spineFreeTag;

    void ShowShopFreeTag();
    // The shop's free badge is hidden; the 300 s re-arm of the single hide is not built yet.
    void HideShopFreeTags();
    void HideShopFreeTag() { HideShopFreeTags(); }
    void ShowDailyRewardTag();
    // The lucky-spin badge: the show leaves it as it is by design (the button's own badge comes
    // back with the scene); the hide works.
    void ShowSpineFreeTag() {}
    void HideSpineFreeTag() {
        if (spineFreeTag) spineFreeTag->SetActive(false);
    }
    // Shows the quest badge once the merge quest is ready; the quests are not built yet.
    void CheckComplateMergeQuest();
    // Re-evaluates the quest badge when the quest window closes; the quests are not built yet.
    void DoneQuestOpenItem() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
