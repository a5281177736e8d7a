/*
 * Reads one JSON row into a free-upgrade model, giving each field its permitted range; a failed
 * row yields an error text instead.
 */
#include "session/STRUCT_freeUpgradeModel.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "playfield/TableRowReader.h"

bool STRUCT_freeUpgradeModel::FromJson(const nlohmann::json& row, STRUCT_freeUpgradeModel& out,
                                       std::string& error) {
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    TableRowReader reader(row);
    STRUCT_freeUpgradeModel model;
    reader.Int("minus_level", model.minus_level, std::numeric_limits<int>::min(), kMaxInt);
    // Only this field has a lower bound of zero; the other two accept negative numbers.
    reader.Int("added_level", model.added_level, 0, kMaxInt);
    reader.Int("rate", model.rate, std::numeric_limits<int>::min(), kMaxInt);
    if (!reader.Ok()) {
        error = "free upgrade row: " + reader.Error();
        return false;
    }
    // Copied only after all fields passed, so a failed row leaves the caller's object unchanged.
    out = model;
    return true;
}
