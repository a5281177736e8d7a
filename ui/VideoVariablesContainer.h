#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// The countdowns and time stamps several video and offer features share. The object lives for
// the whole process; nothing here is saved, so each start of the app begins from the defaults.
// The values features read before this object exists are class-level.
class VideoVariablesContainer : public engine::Component, public engine::StateSource {
  public:
    static inline VideoVariablesContainer* ins = nullptr;

    // Engine time when the video vehicle's next video becomes available.
    float newVideoTime = 0;
    // UTC seconds counted from 0001-01-01 of the shop's last free video; 0 when never.
    static inline int64_t lastShowAds = 0;
    float freeTimeCounter = 120;
    float timeInSeconds = 120;
    // The reward box's drop timer: it outlives scene loads and starts anew with each process.
    static constexpr float rewardBoxTimerDefault = 180;
    static inline float rewardBoxTimer = rewardBoxTimerDefault;
    float timeInSecondsDefault = 120;
    float freeTimeCounterDefault = 120;
    // The one-time offer's countdown after a reward box drops.
    static constexpr float intervalInSecondsDefault = 20;
    static inline float intervalInSeconds = intervalInSecondsDefault;
    int lastUnlockedMinigameLvl = -2;
    // The one-time offer countdown runs; set when a reward box is dropped.
    static inline bool startSpecialCounter = false;
    float TempNum = 0;

    std::string StateName() const override { return "VideoVariablesContainer"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
