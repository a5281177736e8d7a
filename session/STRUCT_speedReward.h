#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// One row of the speed-x2 window's gift table: the coins of its three items for one vehicle level.
struct STRUCT_speedReward {
    double first_gift = 0;
    double second_gift = 0;
    double third_gift = 0;

    // The gift of item 0, 1 or 2; 0 for any other index.
    double GiftOfItem(int index) const;

    // Reads one row; a bad row leaves `out` as it was and puts the reason in `error`.
    static bool FromJson(const nlohmann::json& row, STRUCT_speedReward& out, std::string& error);
};
