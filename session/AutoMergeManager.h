#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

namespace engine {
class Image;
}

// A timed run that keeps finding two equal vehicles on the parking slots and flies one onto the
// other, where the ordinary merge rule joins them. Counts game seconds; nothing is saved.
class AutoMergeManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kScanPauseSeconds = 1;
    static constexpr float kFillSeconds = 60;

    // Seconds one run lasts.
    int timer = 60;
    // Shows the part of the run that is left.
    engine::Ref<engine::Image> slider;

    void ActiveAutoMerge();
    engine::Routine PossibleToMerge();
    engine::Routine AutoMergeTimer(int time);
    void SetSliderUi();

    bool running() const { return running_; }
    int merges() const { return merges_; }

    std::string StateName() const override { return "AutoMergeManager"; }
    nlohmann::json DumpState() const override;

  private:
    void SetFill(float amount) const;
    // Flies the vehicle of slot `from` onto slot `to`; false when there is none to fly.
    bool MoveOnto(int from, int to);

    bool running_ = false;
    int merges_ = 0;
};
