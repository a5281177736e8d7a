/*
 * These tests check the rescue level records, from the shipped JSON table through MiniConfig's
 * rules and loader to the developer record that Parking builds from stored values. The table tests
 * read the raw rows, convert them and compare the result with what the loader returns. Broken
 * input is made by changing one field of a good row, so each refusal has one cause. Records are
 * compared as JSON, which covers every serialised field at once and prints readable differences.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "minigames/rescue/MiniConfig.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/Parking.h"
#include "support/TestWorld.h"

namespace {

using MiniMergeGame::Scripts::MiniSave;

constexpr const char* kTable = "Jsons/REPO_miniGameLevels";
// The board layouts the scene builds.
constexpr int kLayouts = 3;

// A table that can't be loaded becomes an empty array, so the size check in the shipped-levels
// test reports it instead of a parse error.
nlohmann::json ShippedRows() {
    return nlohmann::json::parse(engine::Resources::LoadText(kTable).value_or("[]"));
}

TEST(RescueLevelsTest, TheShippedLevelsPassTheGamesRulesAndCoverEveryStoryAndWeather) {
    const nlohmann::json rows = ShippedRows();
    // This check stops the test on failure, because rows[47] is indexed further down.
    ASSERT_EQ(rows.size(), 48u);
    std::set<std::pair<int, int>> seen;
    // Starting at -1 lets the first level have a reward of 0 and still pass the strict rise.
    int previousReward = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const MiniConfig level = rows[i].get<MiniConfig>();
        EXPECT_EQ(level.Problem(kLayouts, static_cast<int>(i)), "");
        // The pack reward is stored in the table, not computed here, so the two must agree: a
        // reward of 10 needs a pack figure of 50.
        EXPECT_EQ(level.winGemRewardGamePack, 5 * level.winGemReward);
        EXPECT_GT(level.winGemReward, previousReward) << "rewards rise";
        previousReward = level.winGemReward;
        // The set drops repeated pairs, so 48 rows shrink to the distinct ones; four stories times
        // four weathers make 16.
        seen.insert({static_cast<int>(level.miniGameType), static_cast<int>(level.miniGameWeatherType)});
    }
    EXPECT_EQ(seen.size(), 16u) << "every story in every weather";
    const MiniConfig first = rows[0].get<MiniConfig>(), last = rows[47].get<MiniConfig>();
    EXPECT_LT(first.maxProgressRequired, last.maxProgressRequired);
    EXPECT_LT(first.duration, last.duration);
    EXPECT_EQ(first.bombPerDropBox + first.trapPerDropBox + first.xpTrapPerDropBox, 0) << "level 1 is gentle";
    // The loader takes them all as they are.
    const std::vector<MiniConfig> loaded = MiniConfig::LoadLevels(kTable, kLayouts);
    ASSERT_EQ(loaded.size(), 48u);
    EXPECT_EQ(nlohmann::json(loaded[30]), nlohmann::json(rows[30].get<MiniConfig>()));
}

// A broken record is replaced by the default (level 1's) under its own number; the others stay.
TEST(RescueLevelsTest, AFailingRecordIsReplacedByTheDefaultUnderItsOwnNumber) {
    struct Case {
        const char* what;
        const char* field;
        nlohmann::json value;
    };
    // Most values sit just outside what is allowed. With three layouts the valid indexes are 0 to
    // 2, so kLayouts itself is the first missing one. Level index 7 is a valid number but wrong
    // for row 3, and the three weights add up to 100, so only their count is at fault. The text
    // value fails in the conversion to a number, before any rule can look at it.
    const std::vector<Case> cases = {
        {"weights summing to 1", "lvChance", {1, 0, 0, 0}},
        {"three weights", "lvChance", {50, 30, 20}},
        {"a negative weight", "lvChance", {50, -1, 30, 5}},
        {"weather 4", "miniGameWeatherType", 4},
        {"story 4", "miniGameType", 4},
        {"level index 48", "levelIndex", 48},
        {"a level index out of place", "levelIndex", 7},
        {"a missing layout", "parkingDimensionIndex", kLayouts},
        {"no time", "duration", 0},
        {"goal 0", "maxProgressRequired", 0},
        {"a negative divisor", "bombPerDropBox", -2},
        {"a box that stays no time", "trapClockDuration", 0},
        {"a negative reward", "winGemReward", -5},
        {"a text for a number", "duration", "long"},
    };
    nlohmann::json rows = ShippedRows();
    // Ten rows are kept, so index 20 lies past the table's end and shows how the loader fills up
    // to 48.
    rows.erase(rows.begin() + 10, rows.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so faults don't pile up.
        nlohmann::json broken = rows;
        broken[3][c.field] = c.value;
        const std::vector<MiniConfig> levels =
            MiniConfig::ReadLevels(broken.dump(), kLayouts, rows[0].get<MiniConfig>());
        ASSERT_EQ(levels.size(), 48u);
        MiniConfig expected = rows[0].get<MiniConfig>();
        expected.levelIndex = 3;
        EXPECT_EQ(nlohmann::json(levels[3]), nlohmann::json(expected));
        // The row after the broken one must come through unchanged, which shows that the
        // replacement stays local.
        EXPECT_EQ(nlohmann::json(levels[4]), nlohmann::json(rows[4].get<MiniConfig>()));
        EXPECT_EQ(levels[20].levelIndex, 20) << "records past the table's end are the default too";
    }
    // Text that can't be parsed at all still gives 48 records, each a copy of the passed default
    // with its own index, so the last one is valid at place 47.
    const std::vector<MiniConfig> none = MiniConfig::ReadLevels("{not json", kLayouts, MiniConfig::Gentle());
    ASSERT_EQ(none.size(), 48u);
    EXPECT_EQ(none[47].levelIndex, 47);
    EXPECT_EQ(none[47].Problem(kLayouts, 47), "");
}

// The constructor takes no pack figure and doesn't derive one: a reward of 33 leaves 0, not 165.
// Neighbouring numbers differ, so two swapped arguments would show in the JSON.
TEST(RescueLevelsTest, TheNineteenArgumentRecordLeavesThePackFigureAtZero) {
    const MiniConfig level(MiniGameType::Drowning, MiniGameWeatherType::Snowy, 5, 2, 90, 150, 1, 2, 3, 4, 5,
                           1.5f, 2.5f, 3.5f, 4.5f, 5.5f, {10, 20, 30, 40}, 33, 7);
    EXPECT_EQ(nlohmann::json(level),
              nlohmann::json::parse(R"({"miniGameType":2,"miniGameWeatherType":2,"levelIndex":5,
                "parkingDimensionIndex":2,"duration":90,"maxProgressRequired":150,"timerPerDropBox":1,
                "bombPerDropBox":2,"trapPerDropBox":3,"xpPerDropBox":4,"xpTrapPerDropBox":5,
                "boxClockDuration":1.5,"bombClockDuration":2.5,"trapClockDuration":3.5,"xpClockDuration":4.5,
                "xpTrapClockDuration":5.5,"lvChance":[10,20,30,40],"winGemReward":33,
                "winGemRewardGamePack":0,"retryGemCost":7})"));
}

class DeveloperRecordTest : public ::testing::Test {
  protected:
    test::TestWorld world;

    // The layouts are added before SetDevOptions runs, so a count of 2 gives the record indexes 0
    // and 1 to choose from. Each call makes a new Parking, so a second record isn't built on the
    // first one's config.
    MiniConfig Record(int layouts) {
        auto* parking = world.Object("Controller")->AddComponent<Parking>();
        for (int i = 0; i < layouts; ++i) parking->parkingDimensions.emplace_back(world.Object("Layout"));
        parking->SetDevOptions();
        return parking->config;
    }
};

// The default record uses layout index 1, which is why two layouts are supplied. Its reward is 50,
// yet the pack figure stays 0.
TEST_F(DeveloperRecordTest, WithNothingStoredItIsTheOneMinuteLevel) {
    const MiniConfig level = Record(2);
    EXPECT_EQ(nlohmann::json(level),
              nlohmann::json(MiniConfig(MiniGameType::PlaneEmergency, MiniGameWeatherType::Day, 0, 1, 60, 100,
                                        8, 10, 12, 12, 12, 3, 5, 5, 5, 5, {50, 30, 15, 5}, 50, 20)));
    EXPECT_EQ(level.winGemRewardGamePack, 0);
}

TEST_F(DeveloperRecordTest, StoredValuesMakeTheRecordAndUnplayableOnesAreReplacedWithoutAThrow) {
    MiniSave::GameDuration(30);
    MiniSave::Level1Chance(70);
    MiniSave::GameWeatherType(3);
    const MiniConfig stored = Record(2);
    EXPECT_EQ(stored.duration, 30);
    // Only the first weight was stored; the others keep their defaults. The sum is now 120 and the
    // record is still kept, so the weights need not add up to 100.
    EXPECT_EQ(stored.lvChance, (std::vector<int>{70, 30, 15, 5}));
    EXPECT_EQ(stored.miniGameWeatherType, MiniGameWeatherType::Sunset);

    // Story 7 is outside the four known ones. The earlier values are still stored, so the duration
    // check below shows that the whole record gives way to the gentle one, not just the bad field.
    MiniSave::GameType(7);
    MiniConfig replaced;
    ASSERT_NO_THROW(replaced = Record(2));
    EXPECT_EQ(replaced.Problem(2), "");
    EXPECT_EQ(replaced.duration, MiniConfig::Gentle().duration);
}

}  // namespace
