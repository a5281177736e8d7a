/*
 * Holds the shared timers and sets their starting values in two places. Awake sets up the first
 * instance and keeps it across scene loads, while the StaticReset callback puts the class-level
 * values back, since those do not go away with the object.
 */
#include "ui/VideoVariablesContainer.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace {
engine::StaticReset reset([] {
    VideoVariablesContainer::ins = nullptr;
    VideoVariablesContainer::lastShowAds = 0;
    VideoVariablesContainer::startSpecialCounter = false;
    VideoVariablesContainer::rewardBoxTimer = VideoVariablesContainer::rewardBoxTimerDefault;
    VideoVariablesContainer::intervalInSeconds = VideoVariablesContainer::intervalInSecondsDefault;
});
}  // namespace

void VideoVariablesContainer::Awake() {
    // A second container, such as one from a reloaded scene, must stop here; going on would
    // restart the countdowns that the first one is running.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    // The current time as end time leaves no wait, so the first video is available at once.
    newVideoTime = static_cast<float>(engine::Time::time);
    lastShowAds = static_cast<int64_t>(engine::Time::time);
    intervalInSeconds = intervalInSecondsDefault;
    freeTimeCounter = freeTimeCounterDefault;
    timeInSeconds = timeInSecondsDefault;
    rewardBoxTimer = rewardBoxTimerDefault;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void VideoVariablesContainer::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

nlohmann::json VideoVariablesContainer::DumpState() const {
    const double now = engine::Time::time;
    return {{"newVideoTime", newVideoTime},
            {"videoInSeconds", newVideoTime > now ? newVideoTime - now : 0.0},
            {"lastShowAds", lastShowAds},
            {"freeTimeCounter", freeTimeCounter},
            {"timeInSeconds", timeInSeconds},
            {"rewardBoxTimer", rewardBoxTimer},
            {"intervalInSeconds", intervalInSeconds},
            {"lastUnlockedMinigameLvl", lastUnlockedMinigameLvl},
            {"startSpecialCounter", startSpecialCounter}};
}
