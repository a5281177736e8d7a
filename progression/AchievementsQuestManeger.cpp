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

// The quest's new status and the page that offers its prize are stored in one commit: a quit
// before the confirm brings the page back at the next start, and the quest cannot be claimed twice.
void AchievementsQuestManeger::ClaimQuestItem(QuestItemController* item) {
    if (!item) return;
    {
        engine::PrefsBatch together;
        if (QuestRepository* quests = QuestRepository::ins) {
            quests->ChangeQuestStatusToDoneById(item->_id);
            quests->SaveProgressAndStatus();
        }
        if (CongratulatonManeger::ins)
            CongratulatonManeger::ins->SetQuestCongratuatonEvent(ENUM_questPrizeType::diamond,
                                                                 item->_prizeValue);
    }
    std::erase_if(questItemController, [item](const engine::Ref<QuestItemController>& entry) {
        return !entry || entry.get() == item;
    });
}
