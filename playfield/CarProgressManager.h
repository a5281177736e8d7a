#pragma once

#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include "engine/core/StateDump.h"

// Progress toward the next vehicle level from the vehicles on the board. So far the computation
// the parking lot starts on every slot change; the bar and its animations are still to come.
class CarProgressManager : public engine::Component, public engine::StateSource {
  public:
    static inline CarProgressManager* ins = nullptr;

    bool isProgressComplate = false;
    bool inProcess = false;
    float progressPercent = 0;

    engine::Routine SetProgressBar(bool upgrade);
    bool GetProgressPercentState() const { return isProgressComplate; }
    float GetProgressPercent() const { return progressPercent; }

    std::string StateName() const override { return "CarProgressManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static float ProgressOf(std::vector<int> levels, int lastFree);
};
