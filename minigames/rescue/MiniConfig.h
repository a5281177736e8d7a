#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// The story of a level: its rescue tool and the captain's scenes.
enum class MiniGameType : int { PlaneEmergency = 0, Parachute = 1, Drowning = 2, Rescue = 3 };
// Scenery only.
enum class MiniGameWeatherType : int { Day = 0, Night = 1, Snowy = 2, Sunset = 3 };

// The settings of one rescue level.
struct MiniConfig {
    // The save lists hold this many levels.
    static constexpr int kLevelCount = 48;

    MiniGameType miniGameType = MiniGameType::PlaneEmergency;
    MiniGameWeatherType miniGameWeatherType = MiniGameWeatherType::Day;
    int levelIndex = 0;
    int parkingDimensionIndex = 0;
    int duration = 60;
    int maxProgressRequired = 100;
    int timerPerDropBox = 0;
    int bombPerDropBox = 0;
    int trapPerDropBox = 0;
    int xpPerDropBox = 0;
    int xpTrapPerDropBox = 0;
    float boxClockDuration = 3;
    float bombClockDuration = 5;
    float trapClockDuration = 5;
    float xpClockDuration = 5;
    float xpTrapClockDuration = 5;
    std::vector<int> lvChance{50, 30, 15, 5};
    int winGemReward = 0;
    int winGemRewardGamePack = 0;
    int retryGemCost = 0;

    MiniConfig() = default;
    // The pack figure is no argument: it stays 0.
    MiniConfig(MiniGameType miniGameType, MiniGameWeatherType miniGameWeatherType, int levelIndex,
               int parkingDimensionIndex, int duration, int maxProgressRequired, int timerPerDropBox,
               int bombPerDropBox, int trapPerDropBox, int xpPerDropBox, int xpTrapPerDropBox,
               float boxClockDuration, float bombClockDuration, float trapClockDuration,
               float xpClockDuration, float xpTrapClockDuration, std::vector<int> lvChance, int winGemReward,
               int retryGemCost);

    // A level that every board can play: the one used when no record will do.
    static MiniConfig Gentle();

    // What makes the record unplayable on a board of `layoutCount` layouts, or empty. `position`
    // is the record's place in its list (-1: in none).
    std::string Problem(int layoutCount, int position = -1) const;

    // The level list of a table: `count` records, each checked; a failing or missing one is
    // logged and replaced by `fallback` with its own place as its level index.
    static std::vector<MiniConfig> ReadLevels(std::string_view json, int layoutCount,
                                              const MiniConfig& fallback, int count = kLevelCount);
    // The same from a resource path ("Jsons/REPO_miniGameLevels"): level 1's record, when it
    // passes, stands in for the failing ones, else the gentle level.
    static std::vector<MiniConfig> LoadLevels(std::string_view resource, int layoutCount);
};

void to_json(nlohmann::json& out, const MiniConfig& config);
// Throws nlohmann's errors on a missing field or a wrong type.
void from_json(const nlohmann::json& in, MiniConfig& config);
