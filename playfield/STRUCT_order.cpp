/*
 * Parses one vehicle order row into a local copy, which reaches the caller only if each field read
 * passed its check.
 */
#include "playfield/STRUCT_order.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "playfield/TableRowReader.h"

bool STRUCT_order::FromJson(const nlohmann::json& row, STRUCT_order& out, std::string& error) {
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    TableRowReader reader(row);
    STRUCT_order order;
    reader.Int("gift", order.gift, 1, kMaxInt);
    // Negative values are accepted, and an absent field leaves 0.
    reader.OptionalInt("percentage", order.percentage, std::numeric_limits<int>::min(), kMaxInt);
    reader.Int("button", order.button, 1, kMaxInt);
    if (!reader.Ok()) {
        error = "vehicle order row: " + reader.Error();
        return false;
    }
    out = order;
    return true;
}
