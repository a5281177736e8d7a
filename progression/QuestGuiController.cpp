/*
 * Turns the quest tables of QuestRepository into items under two lists. Showing the window
 * refreshes the player's level, then fills achievements, the glory item and the daily quests. The
 * glory item shares the achievements' list, so it must come after FillQuestItems, which empties
 * that list. Achievement and daily items are also handed to their managers. When a quest is done,
 * the repository calls AddItemToQuest to show the next one without a refill.
 */
#include "progression/QuestGuiController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/LogManager.h"
#include "playfield/CarRepository.h"
#include "progression/AchievementsQuestManeger.h"
#include "progression/DailyQuestManager.h"
#include "progression/QuestItemController.h"
#include "progression/QuestRepository.h"
#include "progression/RankManager.h"
#include "session/GameManager.h"

namespace {

engine::StaticReset reset([] { QuestGuiController::ins = nullptr; });

void DestroyChildren(engine::GameObject* content) {
    if (!content) return;
    // Runs from the last child down because each removal shortens the list; with three children it
    // visits 2, 1, 0, and with none it does not start.
    for (size_t i = content->childCount(); i-- > 0;)
        engine::GameObject::DestroyImmediate(content->GetChild(i));
}

bool Listed(ENUM_questStatus status) {
    return status == ENUM_questStatus::available || status == ENUM_questStatus::completed;
}

}  // namespace

void QuestGuiController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void QuestGuiController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void QuestGuiController::OnEnable() {
    if (ins == this) ShowWindow();
}

void QuestGuiController::ShowWindow() {
    // Taken before the fills because FillQuestItems filters on it.
    lvl_Central = CarRepository::lastFreeCar;
    QuestRepository* quests = QuestRepository::ins;
    if (!quests) return;
    FillQuestItems(quests->Quests);
    FillGloryQuestItems(quests->GetGloryQuest());
    FillDailyQuestItems(quests->DailyQuest);
}

// Never returns null: without a prefab a bare object is made, and a controller is added where the
// object has none.
QuestItemController* QuestGuiController::NewItem(engine::GameObject& content, const std::string& name) {
    engine::GameObject* item = questItemPrefab ? engine::GameObject::Instantiate(questItemPrefab, &content)
                                               : engine::GameObject::Create(name, &content);
    item->SetName(name);
    QuestItemController* controller = item->GetComponent<QuestItemController>();
    return controller ? controller : item->AddComponent<QuestItemController>();
}

// Completed quests stand first, in table order; the others follow in table order.
void QuestGuiController::FillQuestItems(const std::vector<STRUCT_quest>& quests) {
    DestroyChildren(achievementsQuestContent.get());
    if (!achievementsQuestContent) return;
    // A copy, because filling an item can report progress to the manager while this loop is still
    // running, and the argument may be the repository's own table.
    const std::vector<STRUCT_quest> rows = quests;
    int completedCount = 0;
    for (const STRUCT_quest& row : rows) {
        // A quest whose minimum equals the level is listed; only a higher minimum hides it.
        if (row.raceType != GameManager::enumRaceType || row.minimumRequiredCarIndex > lvl_Central ||
            !Listed(row.Status))
            continue;
        QuestItemController* item =
            NewItem(*achievementsQuestContent, "AchievementQuest_" + std::to_string(row.Id));
        item->SetQuestItem(row.Id, row.PrizeValue, row.RequireQuantity, row.RequireCarIndex, row.Status,
                           row.nextQuest, row.raceType);
        // The status is read afresh from the repository, since the copied row dates from before
        // SetQuestItem, which may have reported the quest as reached.
        const QuestRepository* repository = QuestRepository::ins;
        const bool completed =
            repository && repository->GetQuestById(row.Id).Status == ENUM_questStatus::completed;
        // completedCount is the next free place at the top. For rows A available, B completed, C
        // completed, B moves to 0 and C to 1, giving B, C, A.
        if (completed) item->gameObject().SetSiblingIndex(completedCount++);
        if (AchievementsQuestManeger::ins) AchievementsQuestManeger::ins->AddToQuestList(item);
    }
}

void QuestGuiController::FillGloryQuestItems(int threshold) {
    if (!achievementsQuestContent) return;
    const int rank = RankManager::ins ? RankManager::ins->GetRank() : -1;
    // A rank of 0 or -1 means no rank and never counts as reached. With threshold 100 in the main
    // race, rank 40 is completed and rank 150 stays available.
    const bool reached = GameManager::IsMainRace() && rank > 0 && rank <= threshold;
    // Returning before the removal below leaves a glory item that is already shown in place.
    if (threshold <= 0) return;
    // FillQuestItems clears this list anyway, so the removal matters when the glory fill runs by
    // itself.
    if (gloryItem_) engine::GameObject::DestroyImmediate(gloryItem_.get());
    QuestItemController* item = NewItem(*achievementsQuestContent, "GloryQuest");
    gloryItem_ = &item->gameObject();
    // The place for an unreached quest; SetGloryQuestItem moves a completed one to the top
    // afterwards.
    item->gameObject().SetAsLastSibling();
    item->SetGloryQuestItem(threshold, reached ? ENUM_questStatus::completed : ENUM_questStatus::available);
}

// Rows that are not available are listed too; only done rows are left out.
void QuestGuiController::FillDailyQuestItems(const std::vector<STRUCT_quest>& quests) {
    // Hidden first and shown again by the first listed row, so the title stays hidden when every
    // daily quest is done.
    if (dailyTitle) dailyTitle->SetActive(false);
    DestroyChildren(dailyQuestContent.get());
    if (!dailyQuestContent) return;
    const std::vector<STRUCT_quest> rows = quests;
    for (const STRUCT_quest& row : rows) {
        LogManager::Log("Daily coming here problem here");
        LogManager::Log(std::string("Daily coming here problem here status : ") + ToString(row.Status));
        if (row.Status == ENUM_questStatus::done) continue;
        if (dailyTitle) dailyTitle->SetActive(true);
        QuestItemController* item = NewItem(*dailyQuestContent, "DailyQuest_" + std::to_string(row.Id));
        LogManager::Log("Daily coming here");
        item->SetDailyQuestItem(row.Id, row.Title, row.PrizeValue, row.RequireQuantity, row.Status,
                                row.dailyMode);
        if (DailyQuestManager::ins) DailyQuestManager::ins->AddToQuestList(item);
    }
}

// The next quest of a chain shows at the top whatever its race type and level; the next fill
// applies the filter again.
void QuestGuiController::AddItemToQuest(int id) {
    QuestRepository* quests = QuestRepository::ins;
    if (!quests || !achievementsQuestContent) return;
    // Must come before the row is read below, so that the item is filled with the available
    // status.
    quests->ChangeQuestStatusToAvailable(id);
    QuestItemController* item = NewItem(*achievementsQuestContent, "AchievementQuest_" + std::to_string(id));
    item->gameObject().SetAsFirstSibling();
    const STRUCT_quest row = quests->GetQuestById(id);
    item->SetQuestItem(row.Id, row.PrizeValue, row.RequireQuantity, row.RequireCarIndex, row.Status,
                       row.nextQuest, row.raceType);
    if (AchievementsQuestManeger::ins) AchievementsQuestManeger::ins->AddToQuestList(item);
}
