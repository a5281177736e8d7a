#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "progression/STRUCT_quest.h"

// The quest tables (achievement quests and daily quests), the glory threshold in force, the
// daily reset and the storing of every quest status. Progress is not kept here: the quest window
// works it out from the counters each time it is filled.
class QuestRepository : public engine::Component, public engine::StateSource {
  public:
    static inline QuestRepository* ins = nullptr;
    // An event race keeps its own tables' statuses under these plain suffixes of the keys.
    static constexpr const char* kEventSuffix = "_e";

    std::vector<STRUCT_quest> Quests;
    std::vector<STRUCT_quest> DailyQuest;
    std::string questAssetsUrl;
    std::string dailyQuestAssetsUrl;
    int lastDailyTime = -1;
    int lastDailyVisit = -1;
    ENUM_gloryRanking CurrentGloryQuest = ENUM_gloryRanking::i_5000;

    // Days from 2010-01-01 to the device's local date.
    static int TodayNumber();

    std::vector<STRUCT_quest>& GetAllQuest() { return Quests; }
    std::vector<STRUCT_quest>& GetAllDailyQuest() { return DailyQuest; }
    STRUCT_quest GetQuestById(int id) const;
    int GetGloryQuest() const { return static_cast<int>(CurrentGloryQuest); }
    void SetCurrentGloryQuest(int gloryQuest);
    int GetLastDailyTime() const { return lastDailyTime; }
    void SetLastDailyTime() { lastDailyTime = TodayNumber(); }

    void ChangeQuestStatusToAvailable(int id);
    void ChangeQuestStatusToComplateById(int id);
    void ChangeQuestStatusToDoneById(int id);
    void ChangeDailyQuestStatusToComplateById(int id);
    void ChangeDailyQuestStatusToDoneById(int id);
    void ChangeDailyQuestStatusToAvailable();
    void CheckUnlockedItem();

    void SaveProgressAndStatus() const;
    void LoadProgressAndStatus();

    // Reads both tables again from their resource paths (or the event bundle).
    void LoadTables();

    std::string StateName() const override { return "QuestRepository"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static std::string StatusKey(const char* name);
    bool LoadTable(const std::string& path, bool achievementTable);
    std::string TableText(const std::string& path, bool& found) const;
    void DailyReset(bool firstTime);
};
