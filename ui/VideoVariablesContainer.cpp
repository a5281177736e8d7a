#include "ui/VideoVariablesContainer.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] {
    VideoVariablesContainer::lastShowAds = 0;
    VideoVariablesContainer::startSpecialCounter = false;
    VideoVariablesContainer::rewardBoxTimer = VideoVariablesContainer::rewardBoxTimerDefault;
    VideoVariablesContainer::intervalInSeconds = VideoVariablesContainer::intervalInSecondsDefault;
});
}  // namespace
