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
    // Every fifth periodic save is synced to the disk; the others survive anything but a power cut.
    static constexpr int kSyncedPeriodicSaveEvery = 5;
    static constexpr double kReturnToMainWaitSeconds = 2;
    static constexpr int kRestoreAllItem = 111;
    static constexpr int kLeaderboardLevelIndex = 5;
    static constexpr int kMainSceneBuildIndex = 1;

    static inline GameManager* ins = nullptr;
    // Central in the main game; any other value makes the economy use the event catalogue's keys.
    static ENUM_raceType enumRaceType;
    static bool IsMainRace() { return enumRaceType == ENUM_raceType::central; }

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
    // Minutes until the next daily reward is due; 0 when it is due or nothing was ever claimed.
    static int MinutesToNextDailyReward();
    void ManualExitGame();
    void QuitGame();
    // Quits without the quit handler's save (the store was erased on purpose).
    void QuitWithoutSaving();

    engine::Routine LateStart();
    engine::Routine VeryLateStart();

    // ---- timers, resets, forced rewards and scene changes (GameManagerTimers.cpp) ----
    static constexpr double kForceRewardFirstWaitSeconds = 5;
    static constexpr double kForceRewardPeriodSeconds = 60;
    static constexpr double kResourceCheckSeconds = 15;
    static constexpr double kSaveGameDataDelaySeconds = 2;
    static constexpr const char* kForceRewardSeparator = "_sep_";
    static constexpr const char* kEventScene = "eventscene-new";
    static constexpr const char* kEventSceneAb = "event-ab";

    // Play Games achievement reported on entering the event scene.
    std::string eventSceneAchievementId = "achievement_event_scene";

    struct CalendarDate {
        int year = 0;
        unsigned month = 0;
        unsigned day = 0;
        bool operator==(const CalendarDate&) const = default;
    };

    // Every 60 s of game time a whole save, until a tick finds the rescue mini-game open.
    engine::Routine SaveDataPeriocdically();
    // Zeroes the leaderboard coin sums whose day, week or month has passed since the last start.
    void CheckLeaderboardResets();
    static void CheckDailyReset(const CalendarDate& today);
    static void CheckWeeklyReset(const CalendarDate& today);
    static void CheckMonthlyReset(const CalendarDate& today);
    // "yyyy-MM-dd"; nothing for any other text or an impossible date.
    static std::optional<CalendarDate> ParseDate(const std::string& text);
    static std::string DateText(const CalendarDate& date);
    // Weeks start on Monday; week 1 is the first with four days in the year. Days after the
    // year's last full week go on counting (53) instead of taking next year's 1.
    static int WeekOfYear(const CalendarDate& date);
    static CalendarDate LocalToday();

    // The positive whole numbers of a stored forced-reward list, in order.
    static std::vector<int> ParseForceRewards(const std::string& stored);
    static std::string ForceRewardsText(const std::vector<int>& rewards);
    engine::Routine ForceRewardHandler();
    void ReportForceReward();
    void OnForceRewardReport(int reported, bool accepted);
    engine::Routine GiveForceReward(int rewardDiamonds);

    engine::Routine ResourceChecker();
    std::function<void(bool)> UserNameCallback();
    engine::Routine SaveGameData();
    void SetPlaneForEvent();

    // Whether the daily reward is due, and whether the start shows it (with its badge).
    bool HasReward() const;
    bool ShowDailyInStartup() const;

    // Version texts are "a.b.c" with 16-bit parts; anything else throws std::invalid_argument.
    static bool VersionForcedUpdate(const std::string& appVersion, const std::string& lastVersion);
    static bool VersionSpecificUpdate(const std::string& appVersion, const std::string& specificVersion);

    engine::Routine LoadToMain();
    void ReturnToMain();
    void RestartGame();
    void LoadMainScene();
    void LoadEventScene();
    void LoadSceneEvent();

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
    int periodicSaves_ = 0;
};
