#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// One row of the level table; `index` is the 1-based level number.
struct STRUCT_level {
    int index = 0;
    int parking_slots = 0;
    int signs = 0;
    int reward_diamond = 0;
    double reward_coin = 0;
    double xpNeededToNewLevel = 0;

    // Reads one table row. A bad row leaves `out` as it was, puts the reason in `error` and returns
    // false. The experience threshold must be above zero: a level that needs nothing would pass
    // itself forever. Absent rewards are zero.
    static bool FromJson(const nlohmann::json& row, STRUCT_level& out, std::string& error);
};
