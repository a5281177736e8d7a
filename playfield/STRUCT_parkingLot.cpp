/*
 * Parses one parking-lot row: the level, a required slot list and an optional VIP list. Both lists
 * go through ReadPlace for their number and position, and keep the order of the JSON array. The
 * first problem stops the parsing, gets a row prefix and leaves the caller's lot untouched.
 */
#include "playfield/STRUCT_parkingLot.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "playfield/TableRowReader.h"

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

// The member pointer lets one reader serve both types, whose number fields have different names.
// On success the error is set to empty text.
template <typename Place>
bool ReadPlace(const nlohmann::json& item, const char* numberKey, int Place::*number, Place& place,
               std::string& error) {
    TableRowReader reader(item);
    reader.Int(numberKey, place.*number, 0, kMaxInt);
    reader.Float("x", place.x, TableRowReader::Bound::any);
    reader.Float("y", place.y, TableRowReader::Bound::any);
    error = reader.Error();
    return reader.Ok();
}

bool ReadSlots(const nlohmann::json& items, std::vector<STRUCT_parkingLot::Slot>& slots, std::string& error) {
    std::set<int> numbers;
    for (const auto& item : items) {
        STRUCT_parkingLot::Slot slot;
        if (!ReadPlace(item, "index", &STRUCT_parkingLot::Slot::index, slot, error)) return false;
        // insert reports false for a number already in the set, so indices 0, 1, 1 fail at the
        // third slot.
        if (!numbers.insert(slot.index).second) {
            error = "slot " + std::to_string(slot.index) + " is listed twice";
            return false;
        }
        slots.push_back(slot);
    }
    if (slots.empty()) error = "the lot has no slots";
    return !slots.empty();
}

bool ReadVipSlots(const nlohmann::json& items, std::vector<STRUCT_parkingLot::VipSlot>& vipSlots,
                  std::string& error) {
    // Unlike the normal slots, repeated numbers and an empty list are accepted.
    for (const auto& item : items) {
        STRUCT_parkingLot::VipSlot vip;
        if (!ReadPlace(item, "indext", &STRUCT_parkingLot::VipSlot::indext, vip, error)) return false;
        vipSlots.push_back(vip);
    }
    return true;
}

}  // namespace

bool STRUCT_parkingLot::FromJson(const nlohmann::json& row, STRUCT_parkingLot& out, std::string& error) {
    TableRowReader reader(row);
    STRUCT_parkingLot lot;
    reader.Int("level", lot.level, 1, kMaxInt);
    const auto* slots = reader.Array("slots");
    // Has comes first because Array records an absent key as an error. A key that is present but
    // not an array still fails.
    const auto* vipSlots = reader.Has("vipSlots") ? reader.Array("vipSlots") : nullptr;
    std::string problem = reader.Error();
    // The order protects the dereference: slots is non-null once the reader is Ok, and a null
    // vipSlots then means the key was absent.
    const bool ok = reader.Ok() && ReadSlots(*slots, lot.slots, problem) &&
                    (vipSlots == nullptr || ReadVipSlots(*vipSlots, lot.vipSlots, problem));
    if (!ok) {
        error = "parking lot row: " + problem;
        return false;
    }
    out = std::move(lot);
    return true;
}
