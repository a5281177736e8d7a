#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "session/ENUM_raceType.h"

// The session controller of a playing scene: loads every manager's saved state in one fixed
// order at start, saves the whole state in one fixed order (periodically, on pause and quit and
// whenever a flow must persist), schedules the reminders when the application leaves, reloads
// part of the state when it comes back, and distrusts a device clock set back behind the last
// saved quit time.
//
// A manager whose loader did not complete in this scene keeps its stored values: its saver is
// left out of every save until a loader of it completes. Each saver runs even when an earlier one
// fails; every failure is logged with the step that failed.
class GameManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kLateStartSeconds = 0.1;
    static constexpr double kVeryLateStartSeconds = 1;
    static constexpr double kSavePeriodSeconds = 60;
    static constexpr double kReturnToMainWaitSeconds = 2;
    static constexpr int kRestoreAllItem = 111;
    static constexpr int kLeaderboardLevelIndex = 5;
    static constexpr int kMainSceneBuildIndex = 1;

    static inline GameManager* ins = nullptr;
    // Central in the main game; any other value makes the economy use the event catalogue's keys.
    static ENUM_raceType enumRaceType;

    // While set, a vehicle put on the race path starts at a random point of the lap.
    bool isRunnningGame = true;
    bool isFirstTimeDailyReward = true;
    bool isLeaderBourdStart = false;

    // A parked vehicle's place relative to its slot.
    float xOffset = 0.009f;
    float yOffset = 0.275f;
    float ParkingYOffeset = 0.2f;
    float DistanceTolleranceMin = 0;
    float DistanceTolleranceCarMax = 0.7f;
    float DistanceTolleranceParkingMax = 0.7f;
    float DistanceTolleranceStartPointMax = 1;
    float DistanceTolleranceTrashMax = 0.5f;
    // Seconds per frame of the quad-copter blade animation.
    float quadCoopterBladeSpeed = 0.01f;

    // Told the name of every start, resume and save step just before it runs; what it throws
    // fails that step. For diagnostics and tests.
    std::function<void(const std::string& step)> stepObserver;

    void SaveToPrefab();
    void MarkLocalDataChanged();
    void MarkDataAsSynced();
    void SendOfflineNotification();
    void ManualExitGame();
    void QuitGame();

    engine::Routine LateStart();
    engine::Routine VeryLateStart();
    engine::Routine SaveDataPeriocdically();
    engine::Routine LoadToMain();

    // Whether the daily reward is due, and whether the start shows it (with its badge).
    bool HasReward() const;
    bool ShowDailyInStartup() const;

    bool IsCheating() const { return !TimeIsCorrect(); }
    bool GetIsFirstTimeDailyReward() const { return isFirstTimeDailyReward; }
    bool IsRunningGame() const { return isRunnningGame; }
    // Managers whose loader has completed in this scene.
    const std::set<std::string>& loadedManagers() const { return loaded_; }

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    std::string StateName() const override { return "GameManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Step {
        std::string name;
        // The manager whose stored state the step loads or writes; empty for other steps.
        std::string manager;
        std::function<void()> run;
    };

    static bool TimeIsCorrect();
    static std::vector<Step> StartBlock();
    static std::vector<Step> AfterBlockLoaders();
    static std::vector<Step> ResumeSteps();
    static std::vector<Step> SaveSteps();

    void RunStep(const Step& step);
    // Logs a failure and reports whether the step completed.
    bool TryStep(const Step& step, const char* sequence);
    void CheckClock();
    void RunStartBlock();
    void Resume();
    void LeaveApplication(bool saving);
    void StartLateStarts();
    void ScheduleReminder(const std::string& channelId, const std::string& title, const std::string& text,
                          const std::string& largeIcon, int minutes);

    std::set<std::string> loaded_;
    bool exitWithoutSave_ = false;
    std::optional<engine::SystemTime> lastSaveTime_;
};
