#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// One row of the free-upgrade table: for the level `minus_level` below the highest buyable one,
// `added_level` more levels with a `rate` percent chance.
struct STRUCT_freeUpgradeModel {
    int minus_level = 0;
    int added_level = 0;
    int rate = 0;

    static bool FromJson(const nlohmann::json& row, STRUCT_freeUpgradeModel& out, std::string& error);
};
