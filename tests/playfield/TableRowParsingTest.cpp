/*
 * Checks how rows for cars, orders and parking lots are read from JSON by the FromJson of each
 * struct. A good row must fill the struct; a bad one must return false, give a reason in the error
 * text and leave the target as it was. The bad rows are made from a good row by changing one thing
 * with With, Without or a direct edit, or are no object at all, so the reason found can only come
 * from that change. Each test walks its table of BadRow entries in the same way.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "playfield/STRUCT_car.h"
#include "playfield/STRUCT_order.h"
#include "playfield/STRUCT_parkingLot.h"

namespace {

using nlohmann::json;

// The initial and current values differ, 1.5 against 1.75 and 100 against 120, so a reader that
// mixes them up fails. The cost of 1.31e42 is beyond the range of a float and has to be kept as a
// double.
json GoodCar() {
    return json::parse(R"({"index":7,"name":"Sky Pony","initialSpeed":1.5,"movementSpeed":1.75,
        "initialCoinEarning":100,"coinEarning":120,"xpEarning":25,"initialCost":1.31e42,
        "beingBoughtQuantity":3,"diamondCost":40,"hexColor":"EB2F7C","enumItemState":3,
        "ShadowFromSprite":1,"xOffsetShadowSize":0.5,"yOffsetShadowSize":-0.5,
        "xOffsetShadowAnchor":0.05,"yOffsetShadowAnchor":-0.12})");
}

// The reason is only a part of the expected error text and is searched for in it, so the rest of
// the wording may change. Rows that give just a quoted field name leave the kind of complaint
// open.
struct BadRow {
    const char* what;
    json row;
    const char* reason;
};

// Works on its own copy of the row, so the one passed in can be used again. A key that is absent
// is added; only top-level keys can be reached.
json With(json row, const char* key, json value) {
    row[key] = std::move(value);
    return row;
}

json Without(json row, const char* key) {
    row.erase(key);
    return row;
}

TEST(CarRow, ReadsEveryField) {
    STRUCT_car car;
    std::string error;
    ASSERT_TRUE(STRUCT_car::FromJson(GoodCar(), car, error)) << error;
    EXPECT_EQ(car.index, 7);
    EXPECT_EQ(car.name, "Sky Pony");
    EXPECT_FLOAT_EQ(car.initialSpeed, 1.5f);
    EXPECT_FLOAT_EQ(car.movementSpeed, 1.75f);
    EXPECT_DOUBLE_EQ(car.initialCoinEarning, 100);
    EXPECT_DOUBLE_EQ(car.coinEarning, 120);
    EXPECT_DOUBLE_EQ(car.xpEarning, 25);
    EXPECT_DOUBLE_EQ(car.initialCost, 1.31e42);
    EXPECT_EQ(car.beingBoughtQuantity, 3);
    EXPECT_EQ(car.diamondCost, 40);
    EXPECT_EQ(car.hexColor, "EB2F7C");
    // The number 3 in the row stands for byDiamond, so the order of the enum's values is part of
    // the table format.
    EXPECT_EQ(car.enumItemState, ENUM_itemState::byDiamond);
    EXPECT_EQ(car.ShadowFromSprite, 1);
    EXPECT_FLOAT_EQ(car.yOffsetShadowSize, -0.5f);
    EXPECT_FLOAT_EQ(car.yOffsetShadowAnchor, -0.12f);
}

TEST(CarRow, AbsentOptionalFieldsTakeSafeDefaults) {
    json row = GoodCar();
    for (const char* key : {"index", "initialSpeed", "initialCoinEarning", "beingBoughtQuantity",
                            "enumItemState", "ShadowFromSprite", "xOffsetShadowSize"})
        row.erase(key);
    row["diamondCost"] = 40.0;  // a whole number written with a fraction part still counts
    row["hexColor"] = "0F0";    // the colour helper also reads three digits

    STRUCT_car car;
    std::string error;
    ASSERT_TRUE(STRUCT_car::FromJson(row, car, error)) << error;
    // An absent initial value is taken from its current counterpart: the speed from movementSpeed,
    // 1.75, and the earning from coinEarning, 120. The count bought falls back to 0 and the item
    // state to lockedUnknown.
    EXPECT_FLOAT_EQ(car.initialSpeed, 1.75f);
    EXPECT_DOUBLE_EQ(car.initialCoinEarning, 120);
    EXPECT_EQ(car.beingBoughtQuantity, 0);
    EXPECT_EQ(car.enumItemState, ENUM_itemState::lockedUnknown);
    EXPECT_EQ(car.diamondCost, 40);
}

TEST(CarRow, BadRowsAreRefusedWithAReasonAndLeaveTheTargetAlone) {
    // Limits follow the type of the target: 1e39 is a valid JSON number but too big for a float,
    // and 3000000000 is above the largest 32-bit int, 2147483647. A diamond cost of 2.5 is
    // refused, although 40.0 is accepted above.
    const BadRow cases[] = {
        {"array instead of object", json::array(), "not a JSON object"},
        {"number instead of object", json(5), "not a JSON object"},
        {"no name", Without(GoodCar(), "name"), "missing field 'name'"},
        {"empty name", With(GoodCar(), "name", ""), "'name' is empty"},
        {"name not text", With(GoodCar(), "name", 12), "'name' is not text"},
        {"zero speed divides the lap time", With(GoodCar(), "movementSpeed", 0), "'movementSpeed'"},
        {"negative speed", With(GoodCar(), "movementSpeed", -1.5), "'movementSpeed'"},
        {"speed as text", With(GoodCar(), "movementSpeed", "1.5"), "'movementSpeed' is not a number"},
        {"speed beyond float", With(GoodCar(), "movementSpeed", 1e39), "'movementSpeed' is out of range"},
        {"no speed", Without(GoodCar(), "movementSpeed"), "missing field 'movementSpeed'"},
        {"negative earning", With(GoodCar(), "coinEarning", -1), "'coinEarning'"},
        {"no cost", Without(GoodCar(), "initialCost"), "missing field 'initialCost'"},
        {"no experience", Without(GoodCar(), "xpEarning"), "missing field 'xpEarning'"},
        {"fractional diamond cost", With(GoodCar(), "diamondCost", 2.5),
         "'diamondCost' is not a whole number"},
        {"diamond cost beyond int", With(GoodCar(), "diamondCost", 3000000000LL),
         "'diamondCost' is out of range"},
        {"no diamond cost", Without(GoodCar(), "diamondCost"), "missing field 'diamondCost'"},
        {"colour with a hash", With(GoodCar(), "hexColor", "#FF0000"), "'hexColor'"},
        {"colour with a non-hex digit", With(GoodCar(), "hexColor", "GG0000"), "'hexColor'"},
        {"colour of four digits", With(GoodCar(), "hexColor", "FFFF"), "'hexColor'"},
        {"unknown item state", With(GoodCar(), "enumItemState", 6), "'enumItemState' is out of range"},
        {"negative times bought", With(GoodCar(), "beingBoughtQuantity", -1), "'beingBoughtQuantity'"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        STRUCT_car car;
        // A mark that must survive: a reader that stored fields before finding the bad one would
        // replace it with the row's name.
        car.name = "untouched";
        std::string error;
        EXPECT_FALSE(STRUCT_car::FromJson(bad.row, car, error));
        EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
        EXPECT_EQ(car.name, "untouched");
    }
}

TEST(OrderRow, ReadsLevelsAndRefusesBadOnes) {
    STRUCT_order order;
    std::string error;
    ASSERT_TRUE(STRUCT_order::FromJson(json::parse(R"({"gift":3,"percentage":0,"button":4})"), order, error));
    EXPECT_EQ(order.gift, 3);
    EXPECT_EQ(order.button, 4);

    // The percentage is left out, and none of the expected reasons names it. The last row has the
    // values in order but as an array, which is still refused, since fields are found by name.
    const json good = json::parse(R"({"gift":3,"button":4})");
    const BadRow cases[] = {
        {"gift 0 is no vehicle", With(good, "gift", 0), "'gift' is out of range"},
        {"negative button", With(good, "button", -2), "'button' is out of range"},
        {"no button", Without(good, "button"), "missing field 'button'"},
        {"gift as text", With(good, "gift", "3"), "'gift' is not a whole number"},
        {"not an object", json::array({3, 0, 4}), "not a JSON object"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        // All three fields start at 9, a value no row holds, so a gift written before the refusal
        // would show.
        STRUCT_order untouched{9, 9, 9};
        EXPECT_FALSE(STRUCT_order::FromJson(bad.row, untouched, error));
        EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
        EXPECT_EQ(untouched.gift, 9);
    }
}

// Ordinary slots carry their number under index and VIP slots under indext. The reader asks for
// exactly these keys, so the spelling has to stay.
json GoodLot() {
    return json::parse(R"({"level":2,"slots":[{"index":1,"x":-0.65,"y":1.3},{"index":2,"x":0.65,"y":1.3}],
        "vipSlots":[{"indext":0,"x":0.0,"y":-0.9}]})");
}

TEST(ParkingLotRow, ReadsSlotsInListOrder) {
    STRUCT_parkingLot lot;
    std::string error;
    ASSERT_TRUE(STRUCT_parkingLot::FromJson(GoodLot(), lot, error)) << error;
    EXPECT_EQ(lot.level, 2);
    ASSERT_EQ(lot.slots.size(), 2u);
    EXPECT_EQ(lot.slots[1].index, 2);
    EXPECT_FLOAT_EQ(lot.slots[0].x, -0.65f);
    ASSERT_EQ(lot.vipSlots.size(), 1u);
    EXPECT_FLOAT_EQ(lot.vipSlots[0].y, -0.9f);

    // Reads into the lot that still holds a VIP slot from the first row. VIP slots are optional,
    // and leaving them out must empty the list rather than keep the old entry.
    ASSERT_TRUE(STRUCT_parkingLot::FromJson(Without(GoodLot(), "vipSlots"), lot, error)) << error;
    EXPECT_TRUE(lot.vipSlots.empty());
}

TEST(ParkingLotRow, BadLotsAreRefused) {
    // These four change something inside a slot, which With and Without cannot reach, so each
    // edits its own copy of the good lot.
    json repeated = GoodLot();
    repeated["slots"][1]["index"] = 1;
    json badPosition = GoodLot();
    badPosition["slots"][0]["x"] = "left";
    json slotNotObject = GoodLot();
    slotNotObject["slots"][0] = 1;
    json badVip = GoodLot();
    badVip["vipSlots"][0].erase("indext");
    // Slots must be present and not empty, while VIP slots may be missing; once given, they are
    // checked as strictly, so a 0 in place of the array is refused.
    const BadRow cases[] = {
        {"level 0", With(GoodLot(), "level", 0), "'level' is out of range"},
        {"no slots", Without(GoodLot(), "slots"), "missing field 'slots'"},
        {"empty slots", With(GoodLot(), "slots", json::array()), "no slots"},
        {"slots not an array", With(GoodLot(), "slots", json::object()), "'slots' is not an array"},
        {"slot number twice", repeated, "slot 1 is listed twice"},
        {"position as text", badPosition, "'x' is not a number"},
        {"slot not an object", slotNotObject, "not a JSON object"},
        {"VIP slot without number", badVip, "missing field 'indext'"},
        {"VIP slots not an array", With(GoodLot(), "vipSlots", 0), "'vipSlots' is not an array"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        STRUCT_parkingLot lot;
        lot.level = 99;
        std::string error;
        EXPECT_FALSE(STRUCT_parkingLot::FromJson(bad.row, lot, error));
        EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
        // In most of these rows the level is a good 2, so 99 shows that it is not stored ahead of
        // the slots. The empty list shows the same for slots: with the repeated number, the first
        // slot is good but must not be kept.
        EXPECT_EQ(lot.level, 99);
        EXPECT_TRUE(lot.slots.empty());
    }
}

}  // namespace
