/*
 * Turns one JSON row of the vehicle table into a STRUCT_car. The fields are read in turn into a
 * local copy through a TableRowReader, which keeps the first problem, so one check at the end
 * covers them all. The caller's object is replaced only when that check passes.
 */
#include "playfield/STRUCT_car.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "playfield/TableRowReader.h"

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

// The colour helper reads three or six hexadecimal digits and fails on anything else.
bool IsHexColor(const std::string& text) {
    // all_of is true for empty text, so the length test is what rejects it. "fff" passes, while
    // "#ffffff" fails on the '#'.
    const bool digits =
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    return digits && (text.size() == 3 || text.size() == 6);
}

}  // namespace

bool STRUCT_car::FromJson(const nlohmann::json& row, STRUCT_car& out, std::string& error) {
    using Bound = TableRowReader::Bound;
    TableRowReader reader(row);
    STRUCT_car car;
    reader.OptionalInt("index", car.index, 0, kMaxInt);
    reader.Text("name", car.name);
    reader.Float("movementSpeed", car.movementSpeed, Bound::positive);
    // Must come before the optional read, which leaves the value alone when the key is absent: a
    // movementSpeed of 1.5 with no initialSpeed gives 1.5 for both.
    car.initialSpeed = car.movementSpeed;
    reader.OptionalFloat("initialSpeed", car.initialSpeed, Bound::nonNegative);
    reader.Double("coinEarning", car.coinEarning, Bound::nonNegative);
    car.initialCoinEarning = car.coinEarning;
    reader.OptionalDouble("initialCoinEarning", car.initialCoinEarning, Bound::nonNegative);
    reader.Double("xpEarning", car.xpEarning, Bound::nonNegative);
    reader.Double("initialCost", car.initialCost, Bound::nonNegative);
    reader.OptionalInt("beingBoughtQuantity", car.beingBoughtQuantity, 0, kMaxInt);
    reader.Int("diamondCost", car.diamondCost, 0, kMaxInt);
    reader.Text("hexColor", car.hexColor);
    // The reader writes plain ints, so the state goes through one. The range check comes before
    // the cast back, and an absent field keeps lockedUnknown.
    int state = static_cast<int>(car.enumItemState);
    reader.OptionalInt("enumItemState", state, 0, static_cast<int>(ENUM_itemState::lockedUnknown));
    car.enumItemState = static_cast<ENUM_itemState>(state);
    reader.OptionalInt("ShadowFromSprite", car.ShadowFromSprite, std::numeric_limits<int>::min(), kMaxInt);
    reader.OptionalFloat("xOffsetShadowSize", car.xOffsetShadowSize, Bound::any);
    reader.OptionalFloat("yOffsetShadowSize", car.yOffsetShadowSize, Bound::any);
    reader.OptionalFloat("xOffsetShadowAnchor", car.xOffsetShadowAnchor, Bound::any);
    reader.OptionalFloat("yOffsetShadowAnchor", car.yOffsetShadowAnchor, Bound::any);
    if (reader.Ok() && car.name.empty()) reader.Fail("field 'name' is empty");
    if (reader.Ok() && !IsHexColor(car.hexColor)) reader.Fail("field 'hexColor' is not a hex colour");
    if (!reader.Ok()) {
        error = "vehicle row: " + reader.Error();
        return false;
    }
    // Replaces the whole object, including the template names, which are empty here; they have to
    // be filled after this call.
    out = std::move(car);
    return true;
}
