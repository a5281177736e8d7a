#include "progression/AchievementsQuestManeger.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "progression/QuestItemController.h"
#include "progression/QuestRepository.h"
#include "ui/CongratulatonManeger.h"

namespace {
engine::StaticReset reset([] { AchievementsQuestManeger::ins = nullptr; });
}  // namespace

void AchievementsQuestManeger::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void AchievementsQuestManeger::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void AchievementsQuestManeger::AddToQuestList(QuestItemController* item) {
    questItemController.emplace_back(item);
}

void AchievementsQuestManeger::UpdateQuestItem(int id) {
    if (QuestRepository::ins) QuestRepository::ins->ChangeQuestStatusToComplateById(id);
}

// The quest is done and its prize recorded in one save before the page offers the prize.
void AchievementsQuestManeger::ClaimQuestItem(QuestItemController* item) {
    if (!item) return;
    if (QuestRepository* quests = QuestRepository::ins) {
        engine::PrefsBatch together;
        quests->ChangeQuestStatusToDoneById(item->_id);
        quests->RecordClaimedPrize(item->_prizeValue);
    }
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetQuestCongratuatonEvent(ENUM_questPrizeType::diamond, item->_prizeValue);
    std::erase_if(questItemController, [item](const engine::Ref<QuestItemController>& entry) {
        return !entry || entry.get() == item;
    });
}
