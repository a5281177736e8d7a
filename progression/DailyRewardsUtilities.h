#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ResulRewards {
    // 1 to 8.
    int32_t type = 0;
    int32_t quantity = 0;
};

struct ResultDaily {
    int32_t day = 0;
    std::vector<ResulRewards> rewards;
};

struct DailRewardResult {
    std::vector<ResultDaily> daily;
};

struct DailyRewardModel {
    int32_t status = 0;
    DailRewardResult result;
};

// The daily-reward calendar as the API serves it.
class DailyRewardsUtilities {
  public:
    bool isError = false;
    DailyRewardModel dailyRewardModel;

    // Maps the reply body onto the model by field name; false, mapping nothing, when the body is
    // not a JSON object.
    bool Fill(const std::string& body);
};
