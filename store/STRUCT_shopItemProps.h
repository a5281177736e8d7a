#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// One rung of a gold ladder; read from its table by field name.
struct STRUCT_shopItemProps {
    // Position in its table; renumbered when progress is loaded.
    int index = 0;
    std::string name;
    // The rung's effect in percent.
    int percentage = 0;
    // Six hexadecimal digits: the race path tints its flag and signs with the current earning rung's.
    std::string hexColor;
    bool isOwned = false;
    // In gold.
    double price = 0;

    // Reads one row; a bad row leaves `out` as it was and puts the reason in `error`.
    static bool FromJson(const nlohmann::json& row, STRUCT_shopItemProps& out, std::string& error);
};
