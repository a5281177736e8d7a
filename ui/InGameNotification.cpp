#include "ui/InGameNotification.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "ui/InGameNotificationGuiController.h"

namespace {
engine::StaticReset reset([] { InGameNotification::ins = nullptr; });

bool Up(const engine::Ref<engine::GameObject>& badge) {
    return badge && badge->activeSelf();
}
}  // namespace

void InGameNotification::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    notificationGui = engine::GameObject::FindObjectOfType<InGameNotificationGuiController>(true);
}

void InGameNotification::Start() {
    CheckComplateMergeQuest();
    CheckComplateAdsQuest();
    CheckComplateAchievmentQuest(0);
}

void InGameNotification::OnApplicationPause(bool paused) {
    if (paused || !adsVideo) return;
    adsVideo = false;
    ShowQuestTag();
}

void InGameNotification::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void InGameNotification::ShowQuestTag() {
    if (notificationGui) notificationGui->ShowQuestNewTag();
}

void InGameNotification::CheckComplateMergeQuest() {}

void InGameNotification::CheckComplateAdsQuest() {}

void InGameNotification::CheckComplateAchievmentQuest(int /*carIndex*/) {}

void InGameNotification::DoneQuestOpenItem() {
    if (notificationGui) notificationGui->HideQuestNewTag();
}

void InGameNotification::ShowShopFreeTag() {
    if (notificationGui) notificationGui->ShowShopFreeTag();
}

engine::Routine InGameNotification::ShowShopFreeTag(int delay) {
    co_await engine::WaitForSeconds(delay);
    ShowShopFreeTag();
}

void InGameNotification::HideShopFreeTag() {
    if (notificationGui) notificationGui->HideShopFreeTag();
    StopAllCoroutines();
    StartCoroutine(ShowShopFreeTag(static_cast<int>(kShopTagReArmSeconds)));
}

void InGameNotification::HideShopFreeTags() {
    if (notificationGui) notificationGui->HideShopFreeTag();
}

void InGameNotification::ShowSpineFreeTag() {
    if (notificationGui) notificationGui->ShowSpineFreeTag();
}

void InGameNotification::HideSpineFreeTag() {
    if (notificationGui) notificationGui->HideSpineFreeTag();
}

void InGameNotification::ShowVideoCarTag() {
    if (notificationGui) notificationGui->ShowVideoCarNewTag();
}

void InGameNotification::HideVideoCarTag() {
    if (notificationGui) notificationGui->HideVideoCarNewTag();
}

void InGameNotification::ShowDailyRewardTag() {
    if (notificationGui) notificationGui->ShowDailyRewardNewTag();
}

void InGameNotification::HideDailyRewardTag() {
    if (notificationGui) notificationGui->HideDailyRewardNewTag();
}

void InGameNotification::ShowFreeGemTag() {
    if (notificationGui) notificationGui->ShowFreeGemTag();
}

void InGameNotification::HideShowFreeGemTag() {
    if (notificationGui) notificationGui->HideFreeGemTag();
}

nlohmann::json InGameNotification::DumpState() const {
    const InGameNotificationGuiController* gui = notificationGui.get();
    const auto badge = [gui](engine::Ref<engine::GameObject> InGameNotificationGuiController::*field) {
        return gui && Up(gui->*field);
    };
    return {{"adsVideo", adsVideo},
            {"shopFreeTag", badge(&InGameNotificationGuiController::shopFreeTag)},
            {"spineFreeTag", badge(&InGameNotificationGuiController::spineFreeTag)},
            {"questNewTag", badge(&InGameNotificationGuiController::questNewTag)},
            {"videoButtonTag", badge(&InGameNotificationGuiController::videoButtonTag)},
            {"dailyRewardTag", badge(&InGameNotificationGuiController::dailyRewardTag)},
            {"freeGemTag", badge(&InGameNotificationGuiController::freeGemTag)}};
}
