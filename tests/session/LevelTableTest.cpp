/*
 * Pins down the two steps behind the level table: STRUCT_level::FromJson, which turns a JSON row
 * into a struct or refuses it with a reason, and LevelByIndex, which returns a stored row or
 * derives one past the end. Both work on plain values passed in, so no engine world is needed.
 * Derived rows multiply what the last row holds, which is why the tests cover both the parsing and
 * the scaling.
 */
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "session/LevelPastTable.h"
#include "session/STRUCT_level.h"

namespace {

using nlohmann::json;

TEST(LevelRow, ReadsFieldsAndDefaultsAbsentRewardsToZero) {
    STRUCT_level level;
    std::string error;
    ASSERT_TRUE(STRUCT_level::FromJson(
        json::parse(R"({"index":4,"parking_slots":7,"signs":5,"reward_diamond":3,"reward_coin":2.5e20,
                        "xpNeededToNewLevel":420})"),
        level, error))
        << error;
    EXPECT_EQ(level.index, 4);
    EXPECT_EQ(level.parking_slots, 7);
    EXPECT_EQ(level.signs, 5);
    EXPECT_EQ(level.reward_diamond, 3);
    EXPECT_DOUBLE_EQ(level.reward_coin, 2.5e20);
    EXPECT_DOUBLE_EQ(level.xpNeededToNewLevel, 420);

    // The struct is reused while it still holds 3 diamonds and 2.5e20 coins, so the zeros show
    // that absent rewards are written and not skipped. The index is absent too, and the row is
    // still accepted.
    ASSERT_TRUE(STRUCT_level::FromJson(
        json::parse(R"({"parking_slots":4,"signs":2,"xpNeededToNewLevel":40})"), level, error));
    EXPECT_EQ(level.reward_diamond, 0);
    EXPECT_DOUBLE_EQ(level.reward_coin, 0);
}

TEST(LevelRow, BadRowsAreRefused) {
    // A valid baseline: the helpers below copy it and change one key, so a refusal can be traced
    // to that key alone.
    const json good =
        json::parse(R"({"parking_slots":4,"signs":2,"reward_coin":10,"xpNeededToNewLevel":40})");
    auto with = [&](const char* key, json value) {
        json row = good;
        row[key] = std::move(value);
        return row;
    };
    auto without = [&](const char* key) {
        json row = good;
        row.erase(key);
        return row;
    };
    const struct {
        const char* what;
        json row;
        const char* reason;
    } cases[] = {
        {"a level that needs no experience would pass itself forever", with("xpNeededToNewLevel", 0),
         "'xpNeededToNewLevel'"},
        {"negative experience", with("xpNeededToNewLevel", -5), "'xpNeededToNewLevel'"},
        {"no experience", without("xpNeededToNewLevel"), "missing field 'xpNeededToNewLevel'"},
        {"no slots", without("parking_slots"), "missing field 'parking_slots'"},
        {"negative signs", with("signs", -1), "'signs' is out of range"},
        {"negative coin reward", with("reward_coin", -10), "'reward_coin'"},
        {"not an object", json("level"), "not a JSON object"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        STRUCT_level level;
        // A marker value that no case contains: a refused row must leave the caller's struct as it
        // was, even when only a later field is bad.
        level.signs = 77;
        std::string error;
        EXPECT_FALSE(STRUCT_level::FromJson(bad.row, level, error));
        EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
        EXPECT_EQ(level.signs, 77);
    }
}

std::vector<STRUCT_level> ThirtyRows() {
    // Values are given by position, so they must follow the member order of STRUCT_level. Row 30,
    // the base for derived levels, is 30, 33, 31, 10, 3000, 1200.
    std::vector<STRUCT_level> rows;
    for (int i = 1; i <= 30; ++i) rows.push_back({i, 3 + i, 1 + i, i % 5 == 0 ? 10 : 0, 100.0 * i, 40.0 * i});
    return rows;
}

TEST(LevelByIndex, RowsInsideTheTableAreCopies) {
    const auto rows = ThirtyRows();
    // Level 30 is the edge: still a stored row that keeps its 10 diamonds.
    for (int level : {1, 17, 30}) {
        SCOPED_TRACE(level);
        const auto row = LevelByIndex(rows, level);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->index, level);
        EXPECT_EQ(row->parking_slots, 3 + level);
        EXPECT_EQ(row->reward_diamond, rows[level - 1].reward_diamond);
        EXPECT_DOUBLE_EQ(row->xpNeededToNewLevel, 40.0 * level);
    }
}

TEST(LevelByIndex, LevelsPastTheTableScaleTheLastRow) {
    const auto rows = ThirtyRows();
    // With a factor of level - 29, level 40 gives 3000 * 11 = 33000 coins and 1200 * 11 = 13200
    // experience.
    const struct {
        int level;
        double factor;
    } cases[] = {{31, 2}, {32, 3}, {40, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto row = LevelByIndex(rows, c.level);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->index, c.level);
        EXPECT_EQ(row->parking_slots, 33);
        EXPECT_EQ(row->signs, 31);
        EXPECT_EQ(row->reward_diamond, 0);  // row 30 pays diamonds, derived rows never do
        EXPECT_DOUBLE_EQ(row->reward_coin, 3000 * c.factor);
        EXPECT_DOUBLE_EQ(row->xpNeededToNewLevel, 1200 * c.factor);
    }
}

TEST(LevelByIndex, HugeLevelIndexDoesNotOverflow) {
    // The factor is 2147483647 - 29 = 2147483618, and 1200 times that is about 2.58e12, beyond a
    // 32-bit int, so the scaling has to happen in double.
    const auto row = LevelByIndex(ThirtyRows(), INT_MAX);
    ASSERT_TRUE(row.has_value());
    EXPECT_DOUBLE_EQ(row->xpNeededToNewLevel, 1200.0 * (static_cast<double>(INT_MAX) - 29));
}

TEST(LevelByIndex, NoRowForInvalidLevelsOrAnEmptyTable) {
    const auto rows = ThirtyRows();
    // Levels start at 1, and an empty table has no last row to scale. Absence is an empty optional
    // here, where LevelRepository::GetLevelByIndex throws.
    EXPECT_FALSE(LevelByIndex(rows, 0).has_value());
    EXPECT_FALSE(LevelByIndex(rows, -1).has_value());
    EXPECT_FALSE(LevelByIndex({}, 1).has_value());
}

}  // namespace
