#pragma once

#include <cstdint>

// The shared countdowns of the video features. The shop's last free video and the reward box's
// timers.
class VideoVariablesContainer {
  public:
    // UTC seconds counted from 0001-01-01 of the shop's last free video; 0 when never.
    static inline int64_t lastShowAds = 0;
    static inline bool startSpecialCounter = false;
    // The reward box's drop timer: it outlives scene loads and starts anew with each process.
    static constexpr float rewardBoxTimerDefault = 180;
    static inline float rewardBoxTimer = rewardBoxTimerDefault;
    // The one-time offer's countdown after a reward box drops.
    static constexpr float intervalInSecondsDefault = 20;
    static inline float intervalInSeconds = intervalInSecondsDefault;
};
