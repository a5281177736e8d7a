/*
 * Turns quest, shop and reward state into calls that show or hide the HUD badges. Awake looks the
 * badge controller up once, and the other methods go through that reference, leaving the badges
 * alone when it is unset. The quest checks read tables and counters afresh on each call and can
 * only show the shared quest badge; DoneQuestOpenItem is the method here that can take it down.
 */
#include "ui/InGameNotification.h"

#include <algorithm>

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

// The daily table's positions of the ad quest and the merge quest.
constexpr size_t kAdQuest = 0;
constexpr size_t kMergeQuest = 1;
constexpr int kMergesForBadge = 5;
// Compared with > below, while the merge count uses >=: a stored 2 shows nothing and 3 does, but a
// merge count of 5 is enough.
constexpr int kAdsForBadge = 2;

// Reads the badge's own active flag, so a badge under a hidden parent still reports as up; an
// unset one reports as down.
bool Up(const engine::Ref<engine::GameObject>& badge) {
    return badge && badge->activeSelf();
}
}  // namespace

void InGameNotification::Awake() {
    // When the claim fails, notificationGui stays unset and badge calls on this component have no
    // effect.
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
    // Cleared first so that one claimable ad quest brings the badge back on one resume only; the
    // next ads check can set it again.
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
    // The size test keeps the index valid: a table of one row or none ends the check here.
    if (!quests || !CarCounter::ins || quests->DailyQuest.size() <= kMergeQuest) return;
    const ENUM_questStatus status = quests->DailyQuest[kMergeQuest].Status;
    if (CarCounter::ins->brantel >= kMergesForBadge &&
        (status == ENUM_questStatus::available || status == ENUM_questStatus::completed))
        ShowQuestTag();
}

void InGameNotification::CheckComplateAdsQuest() {
    const QuestRepository* quests = QuestRepository::ins;
    if (!quests || quests->DailyQuest.size() <= kAdQuest) return;
    // The stored count as it stands; the session's loader reports and clamps a bad one.
    if (UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::WatchAds), 0) > kAdsForBadge &&
        quests->DailyQuest[kAdQuest].Status != ENUM_questStatus::done) {
        ShowQuestTag();
        // Kept for the next resume, as the badge may have been hidden in the meantime.
        adsVideo = true;
    }
}

// carIndex 0: any listed quest of the race in force that has its vehicles; otherwise only the
// first available quest for that level.
void InGameNotification::CheckComplateAchievmentQuest(int carIndex) {
    const QuestRepository* quests = QuestRepository::ins;
    if (!quests || !CarCounter::ins) return;
    const ENUM_raceType race = GameManager::enumRaceType;
    const auto reached = [race](const STRUCT_quest& row) {
        return CarCounter::ins->GetCountCarByIndex(row.RequireCarIndex, static_cast<int>(race)) >=
               row.RequireQuantity;
    };
    for (const STRUCT_quest& row : quests->Quests) {
        if (row.raceType != race) continue;
        if (carIndex == 0) {
            const bool listed =
                row.Status == ENUM_questStatus::available || row.Status == ENUM_questStatus::completed;
            if (listed && reached(row)) {
                ShowQuestTag();
                return;
            }
            continue;
        }
        if (row.Status != ENUM_questStatus::available || row.RequireCarIndex != carIndex) continue;
        if (reached(row)) ShowQuestTag();
        // Ends at the first match whether or not it is reached: with available rows asking for 3
        // and then 10 of vehicle 4 and a count of 2, the second row is never looked at.
        return;
    }
}

void InGameNotification::DoneQuestOpenItem() {
    const QuestRepository* quests = QuestRepository::ins;
    const auto completed = [](const std::vector<STRUCT_quest>& rows) {
        return std::any_of(rows.begin(), rows.end(),
                           [](const STRUCT_quest& row) { return row.Status == ENUM_questStatus::completed; });
    };
    // Goes by status alone, across both tables and every race type; an empty table counts as
    // having none completed, and without a repository the badge is hidden.
    if (quests && (completed(quests->DailyQuest) || completed(quests->Quests))) {
        ShowQuestTag();
        return;
    }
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
    // The old delayed show must be stopped before the new one starts, or this call would cancel
    // the new one too. The int argument below picks the coroutine overload.
    StopAllCoroutines();
    StartCoroutine(ShowShopFreeTag(static_cast<int>(kShopTagReArmSeconds)));
}

void InGameNotification::HideShopFreeTags() {
    if (notificationGui) notificationGui->HideShopFreeTag();
}

// The controller's show for this badge has an empty body, so this call changes nothing on screen.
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
    // Without a controller the badges are reported as false.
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
