#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// One row of the parking-lot table: the level it serves and the layout of its lot template.
// The template's children are the slots in list order, then the VIP slots.
struct STRUCT_parkingLot {
    struct Slot {
        int index = 0;  // the slot number
        float x = 0;
        float y = 0;
    };
    struct VipSlot {
        int indext = 0;
        float x = 0;
        float y = 0;
    };

    int level = 0;
    std::vector<Slot> slots;
    std::vector<VipSlot> vipSlots;

    // Reads one table row. A bad row (no slots, a repeated slot number, a position that is not a
    // finite number, ...) leaves `out` as it was, puts the reason in `error` and returns false.
    static bool FromJson(const nlohmann::json& row, STRUCT_parkingLot& out, std::string& error);
};
