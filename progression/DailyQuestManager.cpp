/*
 * Claims daily quests and can start a new quest day. Items are registered in a list, and a claim
 * hands the prize to the congratulation page, marks the quest done in QuestRepository and takes
 * the item off the list. The quest statuses stay in QuestRepository; this class holds only
 * references to the items.
 */
#include "progression/DailyQuestManager.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "playfield/CarCounter.h"
#include "progression/QuestItemController.h"
#include "progression/QuestRepository.h"
#include "services/AdsCounter.h"
#include "ui/CongratulatonManeger.h"

namespace {
engine::StaticReset reset([] { DailyQuestManager::ins = nullptr; });
}  // namespace

void DailyQuestManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void DailyQuestManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void DailyQuestManager::AddToQuestList(QuestItemController* item) {
    dailyQuestItemController.emplace_back(item);
}

void DailyQuestManager::UpdateDailyQuestItem(int id) {
    if (QuestRepository::ins) QuestRepository::ins->ChangeDailyQuestStatusToComplateById(id);
}

// As an achievement claim: the status and the prize's page in one commit.
void DailyQuestManager::ClaimDailyItem(QuestItemController* item) {
    if (!item) return;
    {
        engine::PrefsBatch together;
        if (CongratulatonManeger::ins)
            CongratulatonManeger::ins->SetQuestCongratuatonEvent(ENUM_questPrizeType::diamond,
                                                                 item->_prizeValue);
        if (QuestRepository* quests = QuestRepository::ins) {
            quests->ChangeDailyQuestStatusToDoneById(item->_id);
            quests->SaveProgressAndStatus();
        }
    }
    // Entries whose item no longer exists are dropped in the same pass as the claimed one.
    std::erase_if(dailyQuestItemController, [item](const engine::Ref<QuestItemController>& entry) {
        return !entry || entry.get() == item;
    });
}

void DailyQuestManager::IsReloadDailyQuest() {
    QuestRepository* quests = QuestRepository::ins;
    // Nothing is reset when the stored day is today or later. Past this check the counters and the
    // item list are cleared before the quests are made available again.
    if (!quests || quests->lastDailyTime >= QuestRepository::TodayNumber()) return;
    if (CarCounter::ins) CarCounter::ins->ResetBrantel();
    if (AdsCounter::ins) AdsCounter::ins->ResetWatchedAds();
    dailyQuestItemController.clear();
    quests->SetLastDailyTime();
    quests->ChangeDailyQuestStatusToAvailable();
}
