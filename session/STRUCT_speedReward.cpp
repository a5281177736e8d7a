/*
 * Holds the coin gifts of one vehicle level, read from a JSON row through a local struct and
 * looked up by the item's position.
 */
#include "session/STRUCT_speedReward.h"

#include <nlohmann/json.hpp>

#include "playfield/TableRowReader.h"

double STRUCT_speedReward::GiftOfItem(int index) const {
    switch (index) {
        case 0:
            return first_gift;
        case 1:
            return second_gift;
        case 2:
            return third_gift;
        default:
            // A caller looping over more than three cells gets 0 for the extra ones instead of an
            // error.
            return 0;
    }
}

bool STRUCT_speedReward::FromJson(const nlohmann::json& row, STRUCT_speedReward& out, std::string& error) {
    TableRowReader reader(row);
    STRUCT_speedReward gift;
    reader.Double("first_gift", gift.first_gift, TableRowReader::Bound::nonNegative);
    reader.Double("second_gift", gift.second_gift, TableRowReader::Bound::nonNegative);
    reader.Double("third_gift", gift.third_gift, TableRowReader::Bound::nonNegative);
    if (!reader.Ok()) {
        error = "speed reward row: " + reader.Error();
        return false;
    }
    out = gift;
    return true;
}
