/*
 * Turns the daily-reward reply text into the model: Fill parses the body, then walks down through
 * ReadReward and ReadDay, which map one reward and one day each.
 */
#include "progression/DailyRewardsUtilities.h"

#include "backend/JsonFields.h"
#include "engine/core/BoundedJson.h"

namespace {
using JsonFields::Read;
using JsonFields::ReadArray;
using Json = nlohmann::json;

ResulRewards ReadReward(const Json& item) {
    ResulRewards reward;
    Read(item, "type", reward.type);
    Read(item, "quantity", reward.quantity);
    return reward;
}

ResultDaily ReadDay(const Json& item) {
    ResultDaily day;
    Read(item, "day", day.day);
    ReadArray(item, "rewards", day.rewards, ReadReward);
    return day;
}
}  // namespace

bool DailyRewardsUtilities::Fill(const std::string& body) {
    const std::optional<Json> tree =
        engine::BoundedJson::Parse(body, "Daily-reward list reply", engine::BoundedJson::kReply);
    if (!tree || !tree->is_object()) return false;
    Read(*tree, "status", dailyRewardModel.status);
    // True says only that the body was a JSON object: a reply without "result" also returns true,
    // so status and the day list need their own check.
    if (const Json* result = JsonFields::Member(*tree, "result"))
        ReadArray(*result, "daily", dailyRewardModel.result.daily, ReadDay);
    return true;
}
