/*
 * Turns the time between a save and the next load into coins, and supplies clock counts in several
 * units. Saving writes a quit second and an income rate; loading reads them back, caps the
 * absence, prices it with the boosters' remaining seconds, and either adds the coins directly or
 * parks them in savedPrize for the window routine. An absence that pays nothing leads to the
 * daily-reward check instead, which waits for a network time request. The saved keys depend on the
 * current race, so a save and its load meet only under the same race.
 */
#include "foundations/TimeManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "backend/ServerApi.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/GameConfig.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/SavedAmount.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "playfield/BoxManager.h"
#include "playfield/RacePathManager.h"
#include "progression/DailyRewardsManager.h"
#include "services/BannerManager.h"
#include "services/ConsentMenu.h"
#include "services/GameNotificationsManager.h"
#include "session/CoinManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/OfflineEarningManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/SplashManager.h"
#include "session/TycoonBoosterManager.h"
#include "store/MemberShipManager.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotification.h"

namespace {
// Puts the static fields back to their initial values; a new mutable static of TimeManager needs
// its own line here.
engine::StaticReset reset([] {
    TimeManager::ins = nullptr;
    TimeManager::absceneSeconds = 0;
    TimeManager::absenceMeasurements = 0;
    TimeManager::openedDaily = false;
});

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr int64_t kSecondsPerHour = 60 * 60;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kDaysFromYearOneToUnix = 719162;
// 2010-01-01 is Unix second 1262304000; subtracting it turns Unix time into the game's own count.
const int64_t kEpochUnixSeconds = engine::DaysFromCivil(2010, 1, 1) * kSecondsPerDay;

double UnixNow() {
    return engine::ToUnixSeconds(engine::DeviceClock::UtcNow());
}

double SecondsSinceEpoch() {
    return UnixNow() - static_cast<double>(kEpochUnixSeconds);
}

// Network time where the request client runs; tests of other parts may go without one.
double NetworkUnixNow() {
    return WebRequest::ins ? WebRequest::ToUnixSeconds(WebRequest::ins->currentDate()) : UnixNow();
}

// Converting a double outside int's range is undefined behaviour, so the value is clamped first.
// The fraction is then cut off, not rounded.
int ClampToInt(double value) {
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    return static_cast<int>(std::clamp(value, kMin, kMax));
}

// Splits the span into hours, minutes and seconds without carrying hours into days: 3725 s gives
// 1, 2 and 5, and 90000 s gives 25 hours.
TimeManager::TimeElement TimeLeft(double fromUnix, double toUnix) {
    const double left = toUnix - fromUnix;
    // Written as a negated comparison so that a NaN span also yields zeros.
    if (!(left > 0)) return {};
    // The ceiling keeps the cast to int64_t defined for a huge or infinite time stamp; the hours
    // are clamped again because they can still exceed an int.
    const auto whole = static_cast<int64_t>(std::min(left, 1e15));
    return {ClampToInt(static_cast<double>(whole / kSecondsPerHour)), static_cast<int>(whole / 60 % 60),
            static_cast<int>(whole % 60)};
}

// The main race and event races keep separate quit times, so the absence from one is not measured
// against the other's save.
std::string QuitTimeKey() {
    return GameManager::IsMainRace() ? ToString(ENUM_prefsKeys::TimeInSecondWhenQuitting)
                                     : ToString(ENUM_eventPrefsKeys::TimeInSecondWhenQuitting_e);
}

std::string EstimateKey() {
    return GameManager::IsMainRace() ? ToString(ENUM_prefsKeys::LatestCoinEstimation)
                                     : ToString(ENUM_eventPrefsKeys::LatestCoinEstimation_e);
}

bool IsMember() {
    return MemberShipManager::ins && MemberShipManager::ins->isMember;
}

bool IsShown(const engine::Ref<engine::GameObject>& page) {
    return page && page->activeInHierarchy();
}

bool SplashOrConsentShown() {
    return (SplashManager::ins && IsShown(SplashManager::ins->splashScreenPage)) ||
           IsShown(ConsentMenu::staticMenu);
}

bool MemberWindowShown() {
    return HudEvenetHandler::ins && IsShown(HudEvenetHandler::ins->MemberWindow);
}
}  // namespace

void TimeManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    epochStart = engine::FromUnixSeconds(static_cast<double>(kEpochUnixSeconds));
}

void TimeManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// ---- time units ----

int TimeManager::Today() {
    // Uses the local calendar date, so the number changes at local midnight, while the hour and
    // second counts run on UTC. 2010-01-01 is day 0 and 2010-01-02 is day 1.
    const std::tm local = engine::DeviceClock::LocalNow();
    // std::tm counts years from 1900 and months from 0; DaysFromCivil takes the calendar values.
    const int64_t days = engine::DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                               static_cast<unsigned>(local.tm_mday));
    return static_cast<int>(days - engine::DaysFromCivil(2010, 1, 1));
}

int TimeManager::CurrentTime_hour() {
    return ClampToInt(SecondsSinceEpoch() / static_cast<double>(kSecondsPerHour));
}

int64_t TimeManager::CurrentTime_seconds() {
    return static_cast<int64_t>(SecondsSinceEpoch());
}

// Seconds since 0001-01-01 UTC, not since the game epoch; it must not be compared with
// CurrentTime_seconds.
int64_t TimeManager::CurrentUTCTimeSeconds() {
    return static_cast<int64_t>(UnixNow()) + kDaysFromYearOneToUnix * kSecondsPerDay;
}

int64_t TimeManager::GetCurrentUnixTimestamp() {
    return static_cast<int64_t>(UnixNow());
}

double TimeManager::DateTimeToTimeStamp(engine::SystemTime time) {
    return engine::ToUnixSeconds(time);
}

TimeManager::TimeElement TimeManager::TimeStampToTimeElement(double timeStamp) {
    return TimeLeft(NetworkUnixNow(), timeStamp);
}

TimeManager::TimeElement TimeManager::TimeStampToTimeElementOffline(double timeStamp) {
    return TimeLeft(UnixNow(), timeStamp);
}

// Finishes without waiting: the result is left in remainingTime, because a routine hands no value
// back to its caller.
engine::Routine TimeManager::TimeStampToTimeDaily(double timeStamp) {
    remainingTime = TimeStampToTimeElement(timeStamp);
    co_return;
}

// ---- quit time and offline earnings ----

void TimeManager::SaveTimeInSecondWhenQuittingAndLatestCoinEstimation() {
    UplayerPrefs::SetString(QuitTimeKey(), PrefsNumberText::FormatInt64(CurrentTime_seconds()));
    // The rate is stored as a whole number, so 0.4 coins per second is kept as 0 and pays nothing
    // at the next load. The same happens when there is no RacePathManager.
    const double estimate = RacePathManager::ins ? RacePathManager::ins->incomePerSec : 0;
    SavedAmount::Write(EstimateKey(), estimate);
}

// None when never saved; an unreadable quit time is logged and counts as never saved.
std::optional<int64_t> TimeManager::SavedQuitTime() {
    const std::optional<int64_t> quitTime = SavedAmount::ReadInt64(QuitTimeKey());
    // -1 has to be caught here: taken as a second count it would mean an absence reaching back to
    // the epoch.
    if (!quitTime || *quitTime == -1) return std::nullopt;
    return quitTime;
}

// A device clock behind the quit time was set back: no time has been seen to pass, so the
// absence is 0 rather than the size of the change.
int TimeManager::AbsenceSeconds(int64_t quitTime) {
    int64_t away = 0;
    // A quit time beyond any clock (a damaged store) is an absence longer than any cap.
    if (__builtin_sub_overflow(CurrentTime_seconds(), quitTime, &away))
        away = std::numeric_limits<int64_t>::max();
    if (away < 0) {
        engine::Debug::LogWarning("The device clock is behind the saved quit time; no offline time counted");
        return 0;
    }
    // The cap also makes the narrowing to int fit. Three hours away (10800 s) count as 7200 for a
    // non-member and in full for a member.
    const int64_t cap = IsMember() ? kMemberAbsenceCapSeconds : kAbsenceCapSeconds;
    return static_cast<int>(std::min(away, cap));
}

// Splits the absence into seconds with both boosters, with one of them, and with none, and weighs
// each part by its factors. With a rate of 100 saved under x5 and x2, an absence of 100 s, and 60
// s and 30 s left on the boosters, the base rate is 10; 30 s count tenfold, 30 s fivefold and 40 s
// once, which makes 10 x 490 = 4900.
double TimeManager::AbsencePrize(double estimate, int absence, int earningSeconds, int speedSeconds) {
    const double earning = earningSeconds > 0 ? EarningBoosterManager::kMultiplier : 1;
    const double speed = speedSeconds > 0 ? 2 : 1;
    // The saved rate already contains the factors of the running boosters; without this division
    // they would be applied twice.
    const double base = estimate / (earning * speed);
    const double earned = std::min(absence, earningSeconds), sped = std::min(absence, speedSeconds);
    // Both boosters count down from the same moment, so their overlap is the shorter of the two
    // spans and the time without either starts after the longer one.
    const double both = std::min(earned, sped);
    const double plain = absence - std::max(earned, sped);
    return base * (both * earning * speed + (earned - both) * earning + (sped - both) * speed + plain);
}

// Each bonus is taken from the bare prize, so they add up and do not compound: a prize of 1000
// with 40 percent and membership gives 1000 + 400 + 200 = 1600.
double TimeManager::OfflineEarnings() const {
    const int level = TycoonBoosterManager::ins ? TycoonBoosterManager::ins->offlineEarningCurrentLevel : 0;
    const float percentage = TycoonBoosterManager::CalculatePercentage(level, kTycoonOfflineStep)[0];
    double earnings = prize + prize * percentage / 100;
    if (IsMember()) earnings += prize * kMemberBonus;
    return earnings;
}

// Measures one absence and settles it. The shared absence and its counter are updated together, so
// a booster can tell a new measurement from one it has already taken off.
void TimeManager::LoadTimeInSecondWhenQuittingAndLatestCoinEstimation(bool isPause) {
    const std::optional<int64_t> quitTime = SavedQuitTime();
    // A missing rate becomes -1, which makes the prize zero or negative and so fails the payable
    // test below.
    const double estimate = SavedAmount::Read(EstimateKey()).value_or(-1);
    // Outside the main race the day is 0, and a missing one is -1; RefreshTokenWhenOld ignores
    // both.
    const int tokenDay = GameManager::IsMainRace()
                             ? SavedAmount::ReadInt(ToString(ENUM_prefsKeys::TokenExpTime)).value_or(-1)
                             : 0;
    // Without a quit time there is no absence to measure, so the counter stays as it is and
    // neither the daily reward nor the token is looked at.
    if (!quitTime) return;

    absceneSeconds = AbsenceSeconds(*quitTime);
    ++absenceMeasurements;
    prize = AbsencePrize(estimate, absceneSeconds, EarningBoosterManager::SavedSecondsLeft(),
                         SpeedBoosterManager::SavedSecondsLeft());
    // Cleared before the decision; PayOfflineEarnings sets it again only when something is paid.
    lastOfflineEarnings_ = 0;
    const double earnings = OfflineEarnings();
    const bool payable = absceneSeconds >= kLeastPaidAbsenceSeconds && prize > 0;
    // An infinite prize passes the test for being above 0, and the bonuses can overflow a large
    // one, so finiteness is tested on the final sum.
    if (payable && std::isfinite(earnings)) {
        PayOfflineEarnings(earnings, isPause);
    } else {
        if (payable) engine::Debug::LogWarning("Offline earnings beyond any amount; nothing paid");
        WaitThnStartDaily();
    }
    RefreshTokenWhenOld(tokenDay, Today());
}

void TimeManager::PayOfflineEarnings(double earnings, bool isPause) {
    lastOfflineEarnings_ = earnings;
    // Both conditions are needed: a 120 s pause is credited silently, but 120 s between quitting
    // and a new start go through the window, as does a pause of 300 s.
    if (absceneSeconds <= kLongestInstantAbsenceSeconds && isPause) {
        CoinManager::Add(earnings);
    } else {
        HandToOfflineWindow(earnings, isPause);
    }
    StartRandomBoxCatchUp(absceneSeconds);
}

void TimeManager::HandToOfflineWindow(double earnings, bool isPause) {
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (hub) {
        hub->openWindow = true;
        hub->LockUiGame();
        // The membership pop-up needs input, so the lock set just above is lifted again before it
        // opens.
        if (GameConfig::Ins && GameConfig::Ins->membershipBeforeOfflineEarning) {
            hub->UnlockUiGame();
            hub->OpenGoldMemberShipPopUp();
        }
    }
    // The window routine takes the amount from these fields and not from arguments, so they must
    // be filled before it starts.
    savedPrize = earnings;
    savedParticleShow = !isPause;
    // With the daily window first, the routine is not started here; the flag on the hub records
    // that the offline window is still due.
    if (hub && DailyFirst()) {
        hub->setOfflineAfterDaily = true;
    } else {
        StartCoroutine(OpenOfflineEarning());
    }
}

// The offline window waits for the daily-reward window when that one opens at start.
bool TimeManager::DailyFirst() {
    return GameManager::ins && GameManager::ins->ShowDailyInStartup() &&
           GameManager::ins->isFirstTimeDailyReward && DevelopmentManager::ins &&
           DevelopmentManager::ins->ActivateDailyReward;
}

void TimeManager::StartRandomBoxCatchUp(int seconds) {
    if (BoxManager::ins) BoxManager::ins->StartCoroutine(BoxManager::ins->MakingStartRandomBox(seconds));
}

void TimeManager::RefreshTokenWhenOld(int tokenDay, int today) {
    // A token from day 100 is kept on day 107, a difference of 7, and refreshed on day 108. Days
    // below 1 mean that no issue day is known.
    if (tokenDay < 1 || today - tokenDay <= kTokenLifetimeDays) return;
    if (!ServerApi::ins) {
        LogManager::Warning("The API token is old, but there is no ServerApi to refresh it");
        return;
    }
    ServerApi::ins->StartCoroutine(ServerApi::ins->RefreshToken());
}

// Shows the parked prize once nothing covers the screen. In the main race it first waits for the
// member window to close, then for the splash and consent pages; other races have only the short
// delay.
engine::Routine TimeManager::OpenOfflineEarning() {
    if (GameManager::IsMainRace()) {
        co_await engine::WaitWhile(MemberWindowShown);
        co_await engine::WaitWhile(SplashOrConsentShown);
    }
    co_await engine::WaitForSeconds(kOfflineWindowDelaySeconds);

    // The managers are looked up after the waits, since scene objects may have been replaced while
    // the routine was suspended.
    if (HudEvenetHandler* hub = HudEvenetHandler::ins) {
        hub->openWindow = true;
        hub->UnlockUiGame();
    }
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(true, true);
    OfflineEarningManager* page =
        GameHudManager::ins ? GameHudManager::ins->offlineEarningManager.get() : nullptr;
    if (page) page->gameObject().SetActive(true);
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
    if (page) {
        page->SetOfflineErarningPrize(savedPrize, savedParticleShow ? 1 : 0, absceneSeconds);
    } else {
        LogManager::Error("No offline-earnings page to show " + SavedAmount::ToText(savedPrize) + " coins");
    }
}

// ---- daily reward ----

void TimeManager::WaitThnStartDaily() {
    if (!WebRequest::ins) return;
    // The routine starts from the request's callback, so the delay in StartDaily counts from the
    // answer and not from this call.
    StartCoroutine(WebRequest::ins->GetText(
        [this](bool hasNetworkTime) { StartCoroutine(StartDaily(hasNetworkTime)); }));
}

// Shows the daily tag and, once per process, the window. Without network time, below the start
// level or with no reward due it ends with nothing shown.
engine::Routine TimeManager::StartDaily(bool hasNetworkTime) {
    co_await engine::WaitForSeconds(kDailyDelaySeconds);
    if (!hasNetworkTime || !GameManager::ins || !DevelopmentManager::ins) co_return;
    const int level = LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
    if (level < DevelopmentManager::ins->DailyRewardStartLevel || !GameManager::ins->HasReward()) co_return;
    const DailyRewardsManager* daily = DailyRewardsManager::instance;
    if (!(daily && daily->dontTurnItOn) && InGameNotification::ins)
        InGameNotification::ins->ShowDailyRewardTag();
    if (!openedDaily && HudEvenetHandler::ins) {
        HudEvenetHandler::ins->OpenDailyRewardsWindow();
        // Set only after a window was really opened, so a call made while there is no hub leaves
        // the chance to a later one.
        openedDaily = true;
    }
}

// ---- last visit ----

void TimeManager::GetOfflineDays() {
    if (!WebRequest::ins) return;
    // CheckLastVisit is static and captures nothing, so the callback does not depend on this
    // component still existing.
    StartCoroutine(WebRequest::ins->GetText(CheckLastVisit));
}

void TimeManager::CheckLastVisit(bool hasNetworkTime) {
    if (!hasNetworkTime || !WebRequest::ins) return;
    const std::string key = ToString(ENUM_prefsKeys::LastPlayerVisit);
    const std::string stored = UplayerPrefs::GetString(key, "-1");
    const WebRequest::NetworkDate now = WebRequest::ins->currentDate();
    const std::string nowText = WebRequest::ToIso8601(now);
    // On a first visit there is nothing to compare with, so the time is only recorded.
    if (stored == "-1") {
        UplayerPrefs::SetString(key, nowText);
        LogManager::Log("Time is this " + nowText + " and the prefs is " + stored);
        return;
    }
    // Text that does not parse skips the comparison, but is still overwritten below, so the next
    // visit has a readable time again.
    if (const std::optional<WebRequest::NetworkDate> last = WebRequest::ParseIso8601(stored)) {
        // The logged figures are the whole span in different units, not parts of one another:
        // 200000 s appear as 2 days, 3333 minutes and 55 hours.
        const double seconds = std::chrono::duration<double>(now - *last).count();
        const double hours = seconds / kSecondsPerHour;
        LogManager::Log("Offline for " + std::to_string(static_cast<int64_t>(seconds / kSecondsPerDay)) +
                        " days");
        LogManager::Log("Offline for " + std::to_string(static_cast<int64_t>(seconds)) + " seconds");
        LogManager::Log("Offline for " + std::to_string(static_cast<int64_t>(seconds / 60)) + " minutes");
        LogManager::Log("Offline for " + std::to_string(static_cast<int64_t>(hours)) + " hours");
        GameNotificationsManager* notifications = GameNotificationsManager::ins;
        if (HudEvenetHandler::ins && hours >= HudEvenetHandler::ins->PeriodHours_1 && notifications &&
            notifications->isNotificationReward) {
            LogManager::Log("Give offline reward!");
            notifications->isNotificationReward = false;
        }
    }
    LogManager::Log("Time is this " + nowText);
    UplayerPrefs::SetString(key, nowText);
}

nlohmann::json TimeManager::DumpState() const {
    // Read from the store under the current race's key, so it shows the last save and not the
    // moment of the dump; it is null when never saved.
    const std::optional<int64_t> quitTime = SavedQuitTime();
    return {
        {"quitTime", quitTime ? nlohmann::json(engine::ToIso8601(engine::FromUnixSeconds(
                                    static_cast<double>(kEpochUnixSeconds) + static_cast<double>(*quitTime))))
                              : nlohmann::json()},
        {"absceneSeconds", absceneSeconds},
        {"prize", prize},
        {"lastOfflineEarnings", lastOfflineEarnings_},
        {"savedPrize", savedPrize},
        {"savedParticleShow", savedParticleShow},
        {"openedDaily", openedDaily},
        {"LastPlayerVisit", UplayerPrefs::GetString(ToString(ENUM_prefsKeys::LastPlayerVisit), "-1")},
        {"remainingTime", {remainingTime.hours, remainingTime.minutes, remainingTime.seconds}}};
}
