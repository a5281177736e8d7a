/*
 * Claiming turns the current glory threshold into its ladder position, shows the congratulation
 * for that position, then saves the threshold one position lower as the next goal.
 */
#include "progression/GloryQuestManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "progression/QuestRepository.h"
#include "ui/CongratulatonManeger.h"

namespace {
engine::StaticReset reset([] { GloryQuestManager::ins = nullptr; });
}  // namespace

void GloryQuestManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void GloryQuestManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void GloryQuestManager::ClaimGloryItem() {
    QuestRepository* quests = QuestRepository::ins;
    if (!quests) return;
    const std::optional<int> position = GloryRanking::Position(quests->GetGloryQuest());
    // Position 0 is the ladder's end with nothing left to claim, and it would make the index below
    // negative.
    if (!position || *position == 0) return;
    // The medal's page and the next threshold in one commit, as the other claims.
    engine::PrefsBatch together;
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetQuestCongratuatonEvent(ENUM_questPrizeType::achiement, *position);
    quests->CurrentGloryQuest = GloryRanking::kMembers[static_cast<size_t>(*position - 1)];
    quests->SaveProgressAndStatus();
}
