#pragma once

#include <string>

// The maker's custom notification that opened the game: the reward it carries ("-1" when none).
class CustomNotificationManager {
  public:
    static inline std::string rewardId = "-1";

    static void ResetRewardId() { rewardId = "-1"; }
};
