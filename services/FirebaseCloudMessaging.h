#pragma once

#include <string>

// The push message that opened the game, as its payload asked: a reward to claim ("rewardId",
// "-1" when none) and whether the one-time offer is to be checked. Kept for the whole process.
class FirebaseCloudMessaging {
  public:
    static inline std::string rewardId = "-1";
    static inline bool oneTimeCheck = false;

    static void ResetRewardId() { rewardId = "-1"; }
};
