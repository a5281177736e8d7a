/*
 * Reads one ladder rung from a table row, checking the fields through a shared reader and handing
 * out the result only when all passed.
 */
#include "store/STRUCT_shopItemProps.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "playfield/TableRowReader.h"

bool STRUCT_shopItemProps::FromJson(const nlohmann::json& row, STRUCT_shopItemProps& out,
                                    std::string& error) {
    TableRowReader reader(row);
    STRUCT_shopItemProps rung;
    reader.OptionalInt("index", rung.index, 0, std::numeric_limits<int>::max());
    reader.Text("name", rung.name);
    reader.Int("percentage", rung.percentage, 0, 100000);
    reader.Text("hexColor", rung.hexColor);
    reader.Double("price", rung.price, TableRowReader::Bound::nonNegative);
    // The flag may be left out and then stays false, but if present it must be a JSON boolean; 1
    // or "true" fails the row.
    if (reader.Has("isOwned")) {
        if (row.at("isOwned").is_boolean())
            rung.isOwned = row.at("isOwned").get<bool>();
        else
            reader.Fail("isOwned is not true or false");
    }
    // One check at the end covers the field reads and the flag above.
    if (!reader.Ok()) {
        error = "shop item row: " + reader.Error();
        return false;
    }
    out = rung;
    return true;
}
