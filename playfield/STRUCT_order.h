#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// One row of the vehicle order table; row L - 1 serves the highest unlocked level L.
struct STRUCT_order {
    int gift = 1;
    int percentage = 0;
    int button = 1;

    // Reads one table row. A bad row leaves `out` as it was, puts the reason in `error` and returns
    // false. Levels must be 1 or more; whether they fit the vehicle table is the catalogue's check.
    static bool FromJson(const nlohmann::json& row, STRUCT_order& out, std::string& error);
};
