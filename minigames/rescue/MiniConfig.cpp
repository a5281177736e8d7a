/*
 * Turns the JSON table of rescue levels into a list in which each place holds a record. LoadLevels
 * fetches the text and calls ReadLevels twice, first for level 1 alone and then for the whole
 * list. ReadLevels converts each row through from_json and passes it to Problem, whose text
 * decides whether the row stays or the fallback takes its place. A bad row is logged, not thrown,
 * so one broken record does not cost the player the other levels. Gentle is built in code and so
 * does not depend on the table.
 */
#include "minigames/rescue/MiniConfig.h"

#include <numeric>
#include <utility>

#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

// The arguments are long runs of plain ints and floats, so two swapped ones still compile; a new
// setting has to go in at the same place here, in the header and in Gentle.
MiniConfig::MiniConfig(MiniGameType miniGameType, MiniGameWeatherType miniGameWeatherType, int levelIndex,
                       int parkingDimensionIndex, int duration, int maxProgressRequired, int timerPerDropBox,
                       int bombPerDropBox, int trapPerDropBox, int xpPerDropBox, int xpTrapPerDropBox,
                       float boxClockDuration, float bombClockDuration, float trapClockDuration,
                       float xpClockDuration, float xpTrapClockDuration, std::vector<int> lvChance,
                       int winGemReward, int retryGemCost)
    : miniGameType(miniGameType),
      miniGameWeatherType(miniGameWeatherType),
      levelIndex(levelIndex),
      parkingDimensionIndex(parkingDimensionIndex),
      duration(duration),
      maxProgressRequired(maxProgressRequired),
      timerPerDropBox(timerPerDropBox),
      bombPerDropBox(bombPerDropBox),
      trapPerDropBox(trapPerDropBox),
      xpPerDropBox(xpPerDropBox),
      xpTrapPerDropBox(xpTrapPerDropBox),
      boxClockDuration(boxClockDuration),
      bombClockDuration(bombClockDuration),
      trapClockDuration(trapClockDuration),
      xpClockDuration(xpClockDuration),
      xpTrapClockDuration(xpTrapClockDuration),
      lvChance(std::move(lvChance)),
      winGemReward(winGemReward),
      retryGemCost(retryGemCost) {}

MiniConfig MiniConfig::Gentle() {
    // Read by position: 120 on the clock, a goal of 60, a timer divisor of 8 and the other four
    // divisors 0, then five clock durations of 5. Layout 0 is chosen because it exists on any
    // board that has a layout at all.
    MiniConfig gentle(MiniGameType::PlaneEmergency, MiniGameWeatherType::Day, 0, 0, 120, 60, 8, 0, 0, 0, 0, 5,
                      5, 5, 5, 5, {50, 30, 15, 5}, 20, 0);
    // The constructor leaves this figure at 0, so it is set afterwards: 20 * 5 = 100.
    gentle.winGemRewardGamePack = gentle.winGemReward * 5;
    return gentle;
}

// Returns at the first rule broken, so a record with two faults reports only the earlier one. The
// text ends up in the log line of ReadLevels, and an empty text is the only sign of a pass.
std::string MiniConfig::Problem(int layoutCount, int position) const {
    const int type = static_cast<int>(miniGameType);
    const int weather = static_cast<int>(miniGameWeatherType);
    // from_json casts any int to the enum, so a value such as 7 gets this far and is refused here.
    if (type < 0 || type > 3) return "game type " + std::to_string(type) + " is no story";
    if (weather < 0 || weather > 3) return "weather " + std::to_string(weather) + " is no scenery";
    if (levelIndex < 0 || levelIndex >= kLevelCount)
        return "level index " + std::to_string(levelIndex) + " is outside the saved lists";
    // Keeps levels[i].levelIndex == i: a row at place 3 that calls itself 4 is refused, even
    // though 4 is a valid level. With position -1 only the range above counts.
    if (position >= 0 && levelIndex != position)
        return "level index " + std::to_string(levelIndex) + " stands at place " + std::to_string(position);
    if (parkingDimensionIndex < 0 || parkingDimensionIndex >= layoutCount)
        return "board layout " + std::to_string(parkingDimensionIndex) + " does not exist";
    if (duration <= 0) return "the clock has no time";
    if (maxProgressRequired < 1) return "the goal is below 1";
    // Zero passes; the gentle level itself uses it for four of the five.
    for (int divisor : {timerPerDropBox, bombPerDropBox, trapPerDropBox, xpPerDropBox, xpTrapPerDropBox})
        if (divisor < 0) return "a box divisor is negative";
    // Written as a negation so that a NaN, which compares false with everything, is refused too.
    for (float seconds :
         {boxClockDuration, bombClockDuration, trapClockDuration, xpClockDuration, xpTrapClockDuration})
        if (!(seconds > 0)) return "a box stays no time";
    if (lvChance.size() != 4) return "the item chances are not four";
    // Checked before the sum, because a negative weight could hide in it: 3, -1, 0, 0 adds up to
    // an acceptable 2.
    for (int weight : lvChance)
        if (weight < 0) return "an item chance is negative";
    // The draw takes 1 .. total - 1, so a total below 2 leaves nothing to draw.
    if (std::accumulate(lvChance.begin(), lvChance.end(), 0LL) < 2)
        return "the item chances add up to less than 2";
    // The empty text below is the pass that ReadLevels and LoadLevels test for.
    if (winGemReward < 0) return "the reward is negative";
    return {};
}

// The result has `count` records in table order, whatever the table holds; rows beyond `count` are
// ignored. The fallback is used as given, without a check, so the caller answers for its fitness.
std::vector<MiniConfig> MiniConfig::ReadLevels(std::string_view json, int layoutCount,
                                               const MiniConfig& fallback, int count) {
    const std::optional<nlohmann::json> parsed =
        engine::BoundedJson::Parse(json, "rescue level table", engine::BoundedJson::kTable);
    // Text that does not parse and JSON that is no list both become an empty list, so the loop
    // below needs no case of its own for them.
    const nlohmann::json rows = parsed && parsed->is_array() ? *parsed : nlohmann::json::array();
    if (parsed && !parsed->is_array()) engine::Debug::LogError("The rescue level table is not a list");
    std::vector<MiniConfig> levels;
    levels.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Starts as a failure, so a row past the end of the table takes the same way out as a bad
        // one.
        std::string problem = "the table has no record";
        MiniConfig record;
        if (static_cast<size_t>(i) < rows.size()) {
            // A throw from from_json concerns this row alone; caught inside the loop, it leaves
            // the rows after it to be read.
            try {
                record = rows[static_cast<size_t>(i)].get<MiniConfig>();
                problem = record.Problem(layoutCount, i);
            } catch (const std::exception& error) {
                problem = error.what();
            }
        }
        if (!problem.empty()) {
            // Logged counting from 1, while the index counts from 0: index 0 is reported as level
            // 1.
            engine::Debug::LogError("Rescue level " + std::to_string(i + 1) + " replaced: " + problem);
            record = fallback;
            // The copied fallback carries its own index, which would break the match of place and
            // index that Problem demands.
            record.levelIndex = i;
        }
        levels.push_back(std::move(record));
    }
    return levels;
}

std::vector<MiniConfig> MiniConfig::LoadLevels(std::string_view resource, int layoutCount) {
    const std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text) engine::Debug::LogError("The rescue level table " + std::string(resource) + " is missing");
    // A missing file is read as an empty list, so the levels all come from the gentle one.
    const std::string json = text.value_or("[]");
    // Level 1 first, alone, so that it can stand in for the others.
    MiniConfig fallback = Gentle();
    const std::vector<MiniConfig> first = ReadLevels(json, layoutCount, fallback, 1);
    // With a count of 1 the list has exactly one record, so front() is valid. That record may
    // already be the gentle level, and the test also covers this case, since ReadLevels does not
    // check its fallback.
    if (first.front().Problem(layoutCount, 0).empty()) fallback = first.front();
    // Reads level 1 again along with the rest, so a failing level 1 is logged twice.
    return ReadLevels(json, layoutCount, fallback);
}

// The keys must match those in from_json, which demands each of them; the enums go out as plain
// numbers.
void to_json(nlohmann::json& out, const MiniConfig& c) {
    out = {{"miniGameType", static_cast<int>(c.miniGameType)},
           {"miniGameWeatherType", static_cast<int>(c.miniGameWeatherType)},
           {"levelIndex", c.levelIndex},
           {"parkingDimensionIndex", c.parkingDimensionIndex},
           {"duration", c.duration},
           {"maxProgressRequired", c.maxProgressRequired},
           {"timerPerDropBox", c.timerPerDropBox},
           {"bombPerDropBox", c.bombPerDropBox},
           {"trapPerDropBox", c.trapPerDropBox},
           {"xpPerDropBox", c.xpPerDropBox},
           {"xpTrapPerDropBox", c.xpTrapPerDropBox},
           {"boxClockDuration", c.boxClockDuration},
           {"bombClockDuration", c.bombClockDuration},
           {"trapClockDuration", c.trapClockDuration},
           {"xpClockDuration", c.xpClockDuration},
           {"xpTrapClockDuration", c.xpTrapClockDuration},
           {"lvChance", c.lvChance},
           {"winGemReward", c.winGemReward},
           {"winGemRewardGamePack", c.winGemRewardGamePack},
           {"retryGemCost", c.retryGemCost}};
}

// Checks only presence and type; ranges are left to Problem. A new field added here becomes
// required, and rows without it are then replaced by the fallback.
void from_json(const nlohmann::json& in, MiniConfig& c) {
    c.miniGameType = static_cast<MiniGameType>(in.at("miniGameType").get<int>());
    c.miniGameWeatherType = static_cast<MiniGameWeatherType>(in.at("miniGameWeatherType").get<int>());
    in.at("levelIndex").get_to(c.levelIndex);
    in.at("parkingDimensionIndex").get_to(c.parkingDimensionIndex);
    in.at("duration").get_to(c.duration);
    in.at("maxProgressRequired").get_to(c.maxProgressRequired);
    in.at("timerPerDropBox").get_to(c.timerPerDropBox);
    in.at("bombPerDropBox").get_to(c.bombPerDropBox);
    in.at("trapPerDropBox").get_to(c.trapPerDropBox);
    in.at("xpPerDropBox").get_to(c.xpPerDropBox);
    in.at("xpTrapPerDropBox").get_to(c.xpTrapPerDropBox);
    in.at("boxClockDuration").get_to(c.boxClockDuration);
    in.at("bombClockDuration").get_to(c.bombClockDuration);
    in.at("trapClockDuration").get_to(c.trapClockDuration);
    in.at("xpClockDuration").get_to(c.xpClockDuration);
    in.at("xpTrapClockDuration").get_to(c.xpTrapClockDuration);
    // Replaces the default four weights rather than adding to them, so the size seen by Problem is
    // that of the row.
    in.at("lvChance").get_to(c.lvChance);
    in.at("winGemReward").get_to(c.winGemReward);
    in.at("winGemRewardGamePack").get_to(c.winGemRewardGamePack);
    in.at("retryGemCost").get_to(c.retryGemCost);
}
