#include "ui/InGameNotification.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarCounter.h"
#include "progression/QuestRepository.h"
#include "session/GameManager.h"
#include "ui/InGameNotificationGuiController.h"

namespace {
engine::StaticReset reset([] { InGameNotification::ins = nullptr; });

bool Up(const engine::Ref<engine::GameObject>& badge) {
    return badge && badge->activeSelf();
}

// The merge quest asks for five merges of the day.
constexpr int kMergeQuestMerges = 5;
constexpr size_t kAdQuest = 0, kMergeQuest = 1;
constexpr int kAdQuestAds = 2;

bool Either(const STRUCT_quest& quest, ENUM_questStatus a, ENUM_questStatus b) {
    return quest.Status == a || quest.Status == b;
}

bool AnyCompleted(const std::vector<STRUCT_quest>& quests) {
    for (const STRUCT_quest& quest : quests)
        if (quest.Status == ENUM_questStatus::completed) return true;
    return false;
}

int CountOf(int carIndex) {
    return CarCounter::ins
               ? CarCounter::ins->GetCountCarByIndex(carIndex, static_cast<int>(GameManager::enumRaceType))
               : 0;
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

void InGameNotification::CheckComplateMergeQuest() {
    const QuestRepository* quests = QuestRepository::ins;
    if (!quests || !CarCounter::ins || quests->DailyQuest.size() <= kMergeQuest) return;
    if (CarCounter::ins->brantel >= kMergeQuestMerges &&
        Either(quests->DailyQuest[kMergeQuest], ENUM_questStatus::available, ENUM_questStatus::completed))
        ShowQuestTag();
}

void InGameNotification::CheckComplateAdsQuest() {
    const QuestRepository* quests = QuestRepository::ins;
    if (!quests || quests->DailyQuest.size() <= kAdQuest) return;
    // The stored count as the ads counter reads it; read quietly, as the counter's own load
    // already reports a stored value out of range, and only "more than two" matters here.
    const int watched = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::WatchAds), 0);
    if (watched > kAdQuestAds && quests->DailyQuest[kAdQuest].Status != ENUM_questStatus::done) {
        ShowQuestTag();
        adsVideo = true;
    }
}

// With 0 every quest of the race is looked at; with a level only the first available quest for
// that level.
void InGameNotification::CheckComplateAchievmentQuest(int carIndex) {
    const QuestRepository* quests = QuestRepository::ins;
    if (!quests) return;
    for (const STRUCT_quest& quest : quests->Quests) {
        if (quest.raceType != GameManager::enumRaceType) continue;
        if (carIndex == 0) {
            if (Either(quest, ENUM_questStatus::available, ENUM_questStatus::completed) &&
                CountOf(quest.RequireCarIndex) >= quest.RequireQuantity)
                return ShowQuestTag();
            continue;
        }
        if (quest.Status != ENUM_questStatus::available || quest.RequireCarIndex != carIndex) continue;
        if (CountOf(carIndex) >= quest.RequireQuantity) ShowQuestTag();
        return;
    }
}

void InGameNotification::DoneQuestOpenItem() {
    const QuestRepository* quests = QuestRepository::ins;
    const bool completed = quests && (AnyCompleted(quests->DailyQuest) || AnyCompleted(quests->Quests));
    if (!notificationGui) return;
    if (completed) {
        notificationGui->ShowQuestNewTag();
    } else {
        notificationGui->HideQuestNewTag();
    }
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
