/*
 * Turns one JSON row of the level table into a STRUCT_level. The fields are collected in a local
 * struct and handed to the caller in one assignment, once the reader has accepted the whole row.
 */
#include "session/STRUCT_level.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "playfield/TableRowReader.h"

bool STRUCT_level::FromJson(const nlohmann::json& row, STRUCT_level& out, std::string& error) {
    using Bound = TableRowReader::Bound;
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    TableRowReader reader(row);
    STRUCT_level level;
    reader.OptionalInt("index", level.index, 0, kMaxInt);
    reader.Int("parking_slots", level.parking_slots, 0, kMaxInt);
    reader.Int("signs", level.signs, 0, kMaxInt);
    reader.OptionalInt("reward_diamond", level.reward_diamond, 0, kMaxInt);
    reader.OptionalDouble("reward_coin", level.reward_coin, Bound::nonNegative);
    reader.Double("xpNeededToNewLevel", level.xpNeededToNewLevel, Bound::positive);
    // One check covers the six reads above.
    if (!reader.Ok()) {
        error = "level row: " + reader.Error();
        return false;
    }
    out = level;
    return true;
}
