#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "progression/QuestRepository.h"
#include "support/TestWorld.h"

namespace {

// The shipped quest tables, read by the game's own loader, hold what the quest window and the
// badge logic rely on.
class QuestTablesTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    QuestRepository* quests = nullptr;

    void SetUp() override {
        engine::GameObject* object = world.Object("QuestRepository");
        object->SetActive(false);
        quests = object->AddComponent<QuestRepository>();
        quests->questAssetsUrl = "Jsons/REPO_quests";
        quests->dailyQuestAssetsUrl = "Jsons/REPO_dailyQuests";
        object->SetActive(true);
    }
};

TEST_F(QuestTablesTest, TheDailyTableHasTheAdQuestFirstAndTheMergeQuestSecond) {
    const std::vector<STRUCT_quest>& daily = quests->DailyQuest;
    ASSERT_GE(daily.size(), 2u);
    EXPECT_EQ(daily[0].dailyMode, ENUM_dailyMode::watchedAds);
    EXPECT_EQ(daily[1].dailyMode, ENUM_dailyMode::brantel);
    for (const STRUCT_quest& row : daily) {
        SCOPED_TRACE("daily row " + std::to_string(row.Id));
        EXPECT_FALSE(row.Title.empty());
        EXPECT_GE(row.RequireQuantity, 1);
        // Every quest pays something; its amount is ruled by the diamond prize test.
        EXPECT_GE(row.PrizeValue, 1);
        EXPECT_EQ(row.Status, ENUM_questStatus::available);
    }
}

// Chains: every quest names a next quest of the same race and level, or none; every quest but a
// chain's first is reached from exactly one other and waits until then.
TEST_F(QuestTablesTest, TheAchievementChainsAreWhole) {
    const std::vector<STRUCT_quest>& rows = quests->Quests;
    ASSERT_FALSE(rows.empty());
    const std::map<ENUM_raceType, int> levels = {{ENUM_raceType::central, 135}, {ENUM_raceType::thunder, 20}};
    std::map<int, int> reachedFrom;
    std::set<ENUM_raceType> races;
    for (const STRUCT_quest& row : rows) {
        SCOPED_TRACE("achievement row " + std::to_string(row.Id));
        ASSERT_TRUE(levels.count(row.raceType)) << "no vehicle table for its race";
        races.insert(row.raceType);
        EXPECT_GE(row.RequireQuantity, 1);
        EXPECT_GE(row.PrizeValue, 1);
        EXPECT_GE(row.RequireCarIndex, 1);
        EXPECT_LE(row.RequireCarIndex, levels.at(row.raceType));
        // Listed only once the player can have such vehicles.
        EXPECT_EQ(row.minimumRequiredCarIndex, row.RequireCarIndex);
        EXPECT_TRUE(row.Status == ENUM_questStatus::available ||
                    row.Status == ENUM_questStatus::notAvailable);
        if (row.nextQuest <= 0) continue;
        ASSERT_LT(row.nextQuest, static_cast<int>(rows.size()));
        const STRUCT_quest& next = rows[static_cast<size_t>(row.nextQuest)];
        EXPECT_EQ(next.raceType, row.raceType);
        EXPECT_EQ(next.RequireCarIndex, row.RequireCarIndex);
        EXPECT_GT(next.RequireQuantity, row.RequireQuantity);
        ++reachedFrom[row.nextQuest];
    }
    for (const STRUCT_quest& row : rows) {
        const bool head = row.Status == ENUM_questStatus::available;
        EXPECT_EQ(reachedFrom[row.Id], head ? 0 : 1) << "achievement row " << row.Id;
    }
    EXPECT_EQ(races, (std::set<ENUM_raceType>{ENUM_raceType::central, ENUM_raceType::thunder}));
}

}  // namespace
