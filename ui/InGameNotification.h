#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

class InGameNotificationGuiController;

// Decides when the HUD's badges show. The features that know of a change call the show and
// hide operations; the shop's badge comes back by itself 300 s after a watched shop video.
class InGameNotification : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kShopTagReArmSeconds = 300;

    static inline InGameNotification* ins = nullptr;

    engine::Ref<InGameNotificationGuiController> notificationGui;
    // The ad quest became claimable: its badge comes back when the game resumes.
    bool adsVideo = false;

    // Quest badge checks against the quest tables and the counters they read.
    void CheckComplateMergeQuest();
    void CheckComplateAdsQuest();
    void CheckComplateAchievmentQuest(int carIndex);
    // The quest window closed: the badge stays only for a completed quest.
    void DoneQuestOpenItem();

    void ShowShopFreeTag();
    engine::Routine ShowShopFreeTag(int delay);
    // After a watched shop video: hides the badge and shows it again 300 s later; an earlier
    // pending show is cancelled.
    void HideShopFreeTag();
    // A shop cell without a video offer: hides the badge with no re-arm.
    void HideShopFreeTags();
    void ShowSpineFreeTag();
    void HideSpineFreeTag();
    void ShowVideoCarTag();
    void HideVideoCarTag();
    void ShowDailyRewardTag();
    void HideDailyRewardTag();
    void ShowFreeGemTag();
    void HideShowFreeGemTag();

    std::string StateName() const override { return "InGameNotification"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    void ShowQuestTag();
};
