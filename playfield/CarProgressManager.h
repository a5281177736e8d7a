#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

class CarProgressGuiController;

// How close the vehicles on the parking slots are to producing the next, not yet unlocked level.
class CarProgressManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kFillStepSeconds = 0.01;
    static constexpr float kFillStep = 0.01f;
    static constexpr double kTextDelaySeconds = 0.5;
    static constexpr int kSaleFromLevel = 8;
    static constexpr float kSaleFromProgress = 0.7f;
    static constexpr const char* kSaleShownKey = "CarSaleShowedLevel";

    static inline CarProgressManager* ins = nullptr;

    // The bar's object; it carries the view.
    engine::Ref<engine::GameObject> ProgressBar;
    bool isProgressComplate = false;
    bool inProcess = false;
    float progressPercent = 0;

    engine::Routine SetProgressBar(bool upgrade);
    bool GetProgressPercentState() const { return isProgressComplate; }
    float GetProgressPercent() const { return progressPercent; }
    void CheckProgressbarState() {}

    // Each vehicle of level n counts 1 / 2^(lastFree - n + 1) once equal levels have paired up.
    // Levels above lastFree are left out.
    static float ProgressOf(std::vector<int> levels, int lastFree);

    std::string StateName() const override { return "CarProgressManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    CarProgressGuiController* View() const;
    engine::Routine PlayUpgrade(CarProgressGuiController& view, int lastFree);
    void PrepareShowroomSale(int lastFree) const;
};
