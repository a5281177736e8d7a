#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// How long the game is played: the total and the current local date's time in the preferences,
// the days played in a row, and the two play-time achievement ladders as the times pass their
// steps. Kept across scenes; time in the background is not counted.
class TimeTracker : public engine::Component, public engine::StateSource {
  public:
    static constexpr double UPDATE_INTERVAL = 60;
    // Plain key: day play-time steps whose report failed (signed out), reported at the next
    // sign-in, as a JSON list of thresholds.
    static constexpr const char* kMissedDayStepsKey = "PlayTimeStepsToReport";

    static inline TimeTracker* ins = nullptr;

    double sessionStartTime = 0;
    double lastUpdateTime = 0;
    // The next step not yet reported; -1 once every step is passed, 0 until worked out.
    double nextDailyTimeThreshold = 0;
    double nextTotalTimeThreshold = 0;

    void InitializeTimeTracking();
    void UpdatePlayTime();
    void UpdateAchievementThresholds();
    // The smallest threshold strictly above t; -1 when there is none.
    static double FindNextThreshold(double currentTime, const std::vector<double>& thresholds);
    // Reports the day steps missed while signed out; those the platform takes leave the list.
    void ReportMissedSteps();

    std::string StateName() const override { return "TimeTracker"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    static double Now();
    static std::string LocalDate();
    std::vector<double> MissedDaySteps() const;
    void StoreMissedDaySteps(const std::vector<double>& steps) const;
    void ReportDayStep(double threshold);
};
