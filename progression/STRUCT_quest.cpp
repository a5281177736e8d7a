/*
 * Turns quest rows from JSON into STRUCT_quest values and back, and gives the names and ladder
 * positions of the quest enumerations. Reading goes field by field through a TableRowReader whose
 * errors are looked at once, at the end.
 */
#include "progression/STRUCT_quest.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "playfield/TableRowReader.h"

namespace GloryRanking {
// The position is an index into kMembers, not the rank itself: 50 gives 6, and 4, which no member
// has, gives none.
std::optional<int> Position(int value) {
    for (size_t k = 0; k < kMembers.size(); ++k)
        if (static_cast<int>(kMembers[k]) == value) return static_cast<int>(k);
    return std::nullopt;
}
}  // namespace GloryRanking

const char* ToString(ENUM_questStatus status) {
    switch (status) {
        case ENUM_questStatus::notAvailable:
            return "notAvailable";
        case ENUM_questStatus::available:
            return "available";
        case ENUM_questStatus::completed:
            return "completed";
        case ENUM_questStatus::done:
            return "done";
    }
    // Reached only by a value outside the four members, which a cast can produce.
    return "done";
}

const char* ToString(ENUM_raceType raceType) {
    switch (raceType) {
        case ENUM_raceType::central:
            return "central";
        case ENUM_raceType::space:
            return "space";
        case ENUM_raceType::thunder:
            return "thunder";
    }
    return "central";
}

namespace {

// An enumerated field the file writes as a number takes it when it names a member.
template <class E>
void NumberedMember(const nlohmann::json& row, const char* key, int most, E& out) {
    // A missing key, a text or a number outside 0 to most leaves out as it was. The range test is
    // enough only because the members run from 0 without gaps, so most must follow when a member
    // is added.
    const auto found = row.find(key);
    if (found == row.end() || !found->is_number_integer()) return;
    const long long value = found->get<long long>();
    if (value >= 0 && value <= most) out = static_cast<E>(value);
}

}  // namespace

bool STRUCT_quest::FromJson(const nlohmann::json& row, STRUCT_quest& out, std::string& error) {
    if (!row.is_object()) {
        error = "a quest row is not an object";
        return false;
    }
    TableRowReader reader(row);
    reader.OptionalInt("Id", out.Id, INT_MIN, INT_MAX);
    // A null title counts as a missing one and keeps the title already in out, instead of reaching
    // the text read.
    if (row.contains("Title") && !row["Title"].is_null()) reader.Text("Title", out.Title);
    // The quest window divides the progress by the requirement.
    reader.OptionalInt("RequireQuantity", out.RequireQuantity, 1, INT_MAX);
    reader.OptionalInt("PrizeValue", out.PrizeValue, 0, INT_MAX);
    reader.OptionalInt("RequireCarIndex", out.RequireCarIndex, 0, INT_MAX);
    reader.OptionalInt("Progress", out.Progress, INT_MIN, INT_MAX);
    reader.OptionalInt("minimumRequiredCarIndex", out.minimumRequiredCarIndex, INT_MIN, INT_MAX);
    reader.OptionalInt("nextQuest", out.nextQuest, INT_MIN, INT_MAX);
    NumberedMember(row, "Status", 3, out.Status);
    NumberedMember(row, "raceType", 2, out.raceType);
    NumberedMember(row, "dailyMode", 1, out.dailyMode);
    // By now out may be partly filled, so a caller that gets false must not use it.
    if (!reader.Ok()) {
        error = "quest row: " + reader.Error();
        return false;
    }
    return true;
}

// Progress is left out, and Status, raceType and dailyMode are written as names, which FromJson
// does not take back as numbers.
nlohmann::json STRUCT_quest::ToJson() const {
    return {{"Id", Id},
            {"Title", Title},
            {"Status", ToString(Status)},
            {"PrizeValue", PrizeValue},
            {"RequireQuantity", RequireQuantity},
            {"RequireCarIndex", RequireCarIndex},
            {"minimumRequiredCarIndex", minimumRequiredCarIndex},
            {"raceType", ToString(raceType)},
            {"nextQuest", nextQuest},
            {"dailyMode", dailyMode == ENUM_dailyMode::watchedAds ? "watchedAds" : "brantel"}};
}
