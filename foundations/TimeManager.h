#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The game's clock units, the quit-time bookkeeping and the offline absence: at start and on
// resume the time since the last save becomes offline earnings, paid at once for a short pause
// and through the offline-earnings window otherwise. It also opens the daily-reward window once
// per run and keeps the last visit for the come-back reward.
//
// Day and second counts run from the game epoch 2010-01-01 00:00 UTC on the device clock.
class TimeManager : public engine::Component, public engine::StateSource {
  public:
    struct TimeElement {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };

    // An absence shorter than this pays nothing.
    static constexpr int kLeastPaidAbsenceSeconds = 6;
    // A pause up to this long is paid at once, without the window.
    static constexpr int kLongestInstantAbsenceSeconds = 299;
    static constexpr int kMemberAbsenceCapSeconds = 86400;
    static constexpr int kAbsenceCapSeconds = 7200;
    static constexpr float kTycoonOfflineStep = 1.4f;
    static constexpr float kMemberBonus = 0.2f;
    static constexpr int kTokenLifetimeDays = 7;
    static constexpr double kDailyDelaySeconds = 2.5;
    static constexpr double kOfflineWindowDelaySeconds = 0.1;

    static inline TimeManager* ins = nullptr;
    // The last absence in seconds, after the cap; the boosters take it off their remaining times.
    static inline int absceneSeconds = 0;
    // Counts the absences measured in this process, so that a booster takes each one off once.
    static inline int absenceMeasurements = 0;
    // The daily-reward window has opened by itself in this process.
    static inline bool openedDaily = false;

    engine::SystemTime epochStart{};
    // Income estimate x absence, before the bonuses.
    double prize = 0;
    // The offline earnings handed to the offline-earnings window.
    double savedPrize = 0;
    bool savedParticleShow = false;
    TimeElement remainingTime;

    static int Today();
    static int CurrentTime_hour();
    // Second counts are 64 bits: an int would end in 2078 (from the epoch) and 2038 (Unix).
    static int64_t CurrentTime_seconds();
    static int64_t CurrentUTCTimeSeconds();
    static int64_t GetCurrentUnixTimestamp();
    static double DateTimeToTimeStamp(engine::SystemTime time);
    // Hours (may pass 23), minutes and seconds left from the network-anchored now until the Unix
    // time; zeros when it is not in the future. Without the request client, from the device clock.
    static TimeElement TimeStampToTimeElement(double timeStamp);
    // The same from the device clock.
    static TimeElement TimeStampToTimeElementOffline(double timeStamp);
    engine::Routine TimeStampToTimeDaily(double timeStamp);

    // The quit time and the income estimate under the keys of the current race.
    void SaveTimeInSecondWhenQuittingAndLatestCoinEstimation();
    void LoadTimeInSecondWhenQuittingAndLatestCoinEstimation(bool isPause);
    engine::Routine OpenOfflineEarning();
    void WaitThnStartDaily();
    engine::Routine StartDaily(bool hasNetworkTime);
    void GetOfflineDays();

    // What the last load paid or handed to the window; 0 when the absence paid nothing.
    double lastOfflineEarnings() const { return lastOfflineEarnings_; }

    std::string StateName() const override { return "TimeManager"; }
    nlohmann::json DumpState() const override;

    // Starts the API token's refresh from the eighth day after it was issued (`tokenDay` > 0).
    static void RefreshTokenWhenOld(int tokenDay, int today);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static std::optional<int64_t> SavedQuitTime();
    static int AbsenceSeconds(int64_t quitTime);
    double OfflineEarnings() const;
    // What an absence earns at the rate saved at quit. The rate holds the x5 and x2 of boosters
    // running then; both count down while the player is away, so their factors pay only for the
    // first `earningSeconds` and `speedSeconds` of it.
    static double AbsencePrize(double estimate, int absence, int earningSeconds, int speedSeconds);
    void PayOfflineEarnings(double earnings, bool isPause);
    void HandToOfflineWindow(double earnings, bool isPause);
    static bool DailyFirst();
    static void StartRandomBoxCatchUp(int seconds);
    static void CheckLastVisit(bool hasNetworkTime);

    double lastOfflineEarnings_ = 0;
};
