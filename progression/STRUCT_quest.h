#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "session/ENUM_raceType.h"
#include "ui/ENUM_congratulatonState.h"

enum class ENUM_questStatus : int { notAvailable = 0, available = 1, completed = 2, done = 3 };
enum class ENUM_questMode : int { dailyQuest = 0, achievementsQuest = 1, gloryQuest = 2 };
enum class ENUM_dailyMode : int { watchedAds = 0, brantel = 1 };
// The rank to reach (top N); declared in ascending order, which the glory ladder walks down.
enum class ENUM_gloryRanking : int {
    i_0 = 0,
    i_1 = 1,
    i_2 = 2,
    i_3 = 3,
    i_5 = 5,
    i_10 = 10,
    i_50 = 50,
    i_100 = 100,
    i_500 = 500,
    i_1000 = 1000,
    i_5000 = 5000
};

namespace GloryRanking {
inline constexpr std::array<ENUM_gloryRanking, 11> kMembers = {
    ENUM_gloryRanking::i_0,   ENUM_gloryRanking::i_1,    ENUM_gloryRanking::i_2,   ENUM_gloryRanking::i_3,
    ENUM_gloryRanking::i_5,   ENUM_gloryRanking::i_10,   ENUM_gloryRanking::i_50,  ENUM_gloryRanking::i_100,
    ENUM_gloryRanking::i_500, ENUM_gloryRanking::i_1000, ENUM_gloryRanking::i_5000};
// The declaration position of a value, or none when the value names no member.
std::optional<int> Position(int value);
}  // namespace GloryRanking

const char* ToString(ENUM_questStatus status);
const char* ToString(ENUM_raceType raceType);

// One row of a quest table. Id is the row's position, whatever the file says.
struct STRUCT_quest {
    int Id = 0;
    std::string Title;
    ENUM_questStatus Status = ENUM_questStatus::notAvailable;
    int PrizeValue = 0;
    int RequireQuantity = 1;
    int RequireCarIndex = 0;
    int Progress = 0;
    int minimumRequiredCarIndex = 0;
    ENUM_raceType raceType = ENUM_raceType::central;
    int nextQuest = 0;
    ENUM_dailyMode dailyMode = ENUM_dailyMode::watchedAds;

    // The object-mapping read of one row: numbers for the whole-number and enumerated fields, a
    // text for the title; enumerated fields written as texts are left for the loader.
    static bool FromJson(const nlohmann::json& row, STRUCT_quest& out, std::string& error);
    nlohmann::json ToJson() const;
};
