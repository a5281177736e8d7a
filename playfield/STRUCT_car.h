#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "playfield/ENUM_itemState.h"

// One row of the vehicle table; row r is vehicle level r + 1.
struct STRUCT_car {
    int index = 0;
    std::string name;
    float initialSpeed = 0;
    float movementSpeed = 0;
    double initialCoinEarning = 0;
    double coinEarning = 0;
    double xpEarning = 0;
    double initialCost = 0;
    int beingBoughtQuantity = 0;
    int diamondCost = 0;
    std::string hexColor;
    ENUM_itemState enumItemState = ENUM_itemState::lockedUnknown;
    // Template names of the racing and parked vehicle; the catalogue fills them at load, the table
    // does not carry them.
    std::string topDownView;
    std::string isometricView;
    std::string exhaustParticle;
    int ShadowFromSprite = 0;
    float xOffsetShadowSize = 0;
    float yOffsetShadowSize = 0;
    float xOffsetShadowAnchor = 0;
    float yOffsetShadowAnchor = 0;

    // Reads one table row. A bad row leaves `out` as it was, puts the reason in `error` and returns
    // false. Absent initial speed and earning default to the current ones.
    static bool FromJson(const nlohmann::json& row, STRUCT_car& out, std::string& error);
};
