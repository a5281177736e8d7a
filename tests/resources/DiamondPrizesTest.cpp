#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "progression/DailyRewardsManager.h"
#include "progression/QuestRepository.h"
#include "session/STRUCT_level.h"
#include "support/CheckoutPaths.h"
#include "support/TestWorld.h"

namespace {

// Diamonds are scarce: the shipped tables give away a trickle beside the diamond shop's packs.
// Five diamonds turn the lucky spin once, and a turn pays about 39 minutes of income on average,
// so every free diamond is a share of free income.
constexpr int kSpinPrice = 5;
// The least quest prize the congratulation page confirms directly; below it the page offers the
// prize doubled for a video, and its tap to close pays it once.
constexpr int kLeastDirectQuestPrize = 4;
// A new player's first hour ends near player level 25.
constexpr int kFirstHourLevels = 25;
// Player levels from here on come after the long schedule's first four weeks, when the coins
// grow so fast that a late day of income outweighs every coin before it.
constexpr int kLateLevels = 90;

std::vector<STRUCT_level> ShippedLevels() {
    std::ifstream in(test::ResourceDir() + "/Jsons/REPO_levels.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto table = nlohmann::json::parse(text.str(), nullptr, false);
    std::vector<STRUCT_level> rows;
    if (!table.is_array()) {
        ADD_FAILURE() << "the level table is missing or not a JSON array";
        return rows;
    }
    for (const auto& item : table) {
        STRUCT_level row;
        std::string error;
        if (!STRUCT_level::FromJson(item, row, error))
            ADD_FAILURE() << "level row " << rows.size() << ": " << error;
        rows.push_back(row);
    }
    return rows;
}

// A quest pays a player who watches no video less than half a turn of the wheel, and one who
// watches it less than a whole turn: every prize is offered doubled for a video. At 4 a quest the
// first hour's quests paid for four turns, and a turn's day of income could end the coins' worth.
// A daily quest comes back every day to the end of the game, where a late day of income outweighs
// all the coins before it: it pays half an achievement's prize.
TEST(ShippedDiamondPrizes, EveryQuestIsOfferedDoubledForAVideoAndPaysLessThanASpin) {
    test::TestWorld world;
    engine::GameObject* object = world.Object("QuestRepository");
    object->SetActive(false);
    auto* quests = object->AddComponent<QuestRepository>();
    quests->questAssetsUrl = "Jsons/REPO_quests";
    quests->dailyQuestAssetsUrl = "Jsons/REPO_dailyQuests";
    object->SetActive(true);
    ASSERT_FALSE(quests->Quests.empty());
    ASSERT_FALSE(quests->DailyQuest.empty());
    int leastAchievement = kSpinPrice;
    for (const auto* table : {&quests->Quests, &quests->DailyQuest}) {
        for (const STRUCT_quest& row : *table) {
            SCOPED_TRACE(row.Title);
            EXPECT_GE(row.PrizeValue, 1);
            EXPECT_LT(row.PrizeValue, kLeastDirectQuestPrize);
            EXPECT_LT(2 * row.PrizeValue, kSpinPrice);
            if (table == &quests->Quests) leastAchievement = std::min(leastAchievement, row.PrizeValue);
        }
    }
    for (const STRUCT_quest& row : quests->DailyQuest) {
        SCOPED_TRACE(row.Title);
        EXPECT_LE(2 * row.PrizeValue, leastAchievement);
    }
}

// The first hour's levels pay less than a turn together; later, a diamond level pays at most two
// turns and comes at most once in ten levels, so the milestone bar shows at most one marker a
// segment. The levels of the schedule's later weeks pay none.
TEST(ShippedDiamondPrizes, LevelDiamondsAreFewAndComeAfterTheFirstHour) {
    const std::vector<STRUCT_level> levels = ShippedLevels();
    ASSERT_GT(levels.size(), static_cast<size_t>(kLateLevels));
    int firstHour = 0;
    int lastDiamondLevel = -10;
    for (size_t r = 0; r < levels.size(); ++r) {
        const int level = static_cast<int>(r) + 1;
        const int diamonds = levels[r].reward_diamond;
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_GE(diamonds, 0);
        EXPECT_LE(diamonds, 2 * kSpinPrice);
        if (level <= kFirstHourLevels) firstHour += diamonds;
        if (level >= kLateLevels) {
            EXPECT_EQ(diamonds, 0);
        }
        if (diamonds == 0) continue;
        EXPECT_GE(level - lastDiamondLevel, 10);
        lastDiamondLevel = level;
    }
    EXPECT_LT(firstHour, kSpinPrice);
}

// The calendar gives at most a turn's worth of diamonds a day on average, and no day more than
// five turns.
TEST(ShippedDiamondPrizes, TheDailyCalendarGivesAtMostASpinADay) {
    test::TestWorld world;
    auto* daily = world.Object("Daily")->AddComponent<DailyRewardsManager>();
    const std::optional<DailRewardResult> list = daily->LocalFallbackList();
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->daily.empty());
    int total = 0;
    for (size_t d = 0; d < list->daily.size(); ++d) {
        int day = 0;
        for (const ResulRewards& reward : list->daily[d].rewards)
            if (reward.type == 4) day += reward.quantity;
        EXPECT_LE(day, 5 * kSpinPrice) << "position " << d;
        total += day;
    }
    EXPECT_LE(total, kSpinPrice * static_cast<int>(list->daily.size()));
}

}  // namespace
