/*
 * Runs a booster that makes the race cars faster while its seconds last. Each grant first calls
 * StartFromIdle, which speeds the race up if no time is left, then adds to remainingTime,
 * refreshes the window and starts the countdown if none runs. TimerTick takes off one second per
 * pass and starts its own successor until the time is used up, where EndBooster slows the race
 * again. Saving stores the seconds together with the moment of saving, and loading subtracts the
 * real time passed since. The isTimerRunning flag and the tick_ handle together keep a single
 * countdown alive.
 */
#include "session/SpeedBoosterManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/RangedPrefs.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarController.h"
#include "playfield/RacePathManager.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/FirebaseParameterNames.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/SpeedBoosterButtonGui.h"
#include "session/SpeedBoosterGuiManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParticleManager.h"
#include "ui/SoundManager.h"

namespace {

engine::StaticReset reset([] { SpeedBoosterManager::ins = nullptr; });

// A capped grant counts from at most 1800 - 150 = 1650 seconds, so its result cannot pass 1800.
constexpr int kGrantTopUpFrom =
    SpeedBoosterManager::kGrantCapSeconds - SpeedBoosterManager::kGrantStepSeconds;
constexpr int kNormalMusic = 0;
constexpr int kBoosterMusic = 1;
constexpr int kBoosterLabel = 0;
constexpr const char* kAdRefusal = "Cannot boost by watching ads while a package booster is active.";
constexpr const char* kDiamondRefusal = "Cannot boost using diamonds while a package booster is active.";

struct Package {
    const char* sku;
    int seconds;
    const char* shown;
};

// The durations are whole days in seconds: 30, 90 and 180 days, while the lifetime entry is a
// finite 158112000, which is 1830 days. BoostByPackage looks a row up by its sku.
constexpr Package kPackages[] = {
    {"speedtwo_30", SpeedBoosterManager::kPackageThresholdSeconds, "1 month"},
    {"speedtwo_90", SpeedBoosterManager::kPack90Seconds, "3 months"},
    {"speedtwo_180", SpeedBoosterManager::kPack180Seconds, "6 months"},
    {"speedtwo_lifetime", SpeedBoosterManager::kLifetimeSeconds, "lifetime"},
};

std::string RemainingKey() {
    return ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e);
}

std::string SaveTimeKey() {
    return ToString(ENUM_eventPrefsKeys::SpeedBoosterSaveTime_e);
}

std::string UnlimitedKey() {
    return ToString(ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost);
}

int64_t UnixNow() {
    return TimeManager::GetCurrentUnixTimestamp();
}

// Adds in 64 bits and clamps, because signed int overflow is undefined. For example 2147483600 +
// 150 is held at 2147483647.
int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

void PlayMusic(int index) {
    if (SoundManager::ins) SoundManager::ins->PlayMusicByIndex(index);
}

}  // namespace

void SpeedBoosterManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    isTimerRunning = false;
}

void SpeedBoosterManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// ---------------------------------------------------------------- entry points

void SpeedBoosterManager::BoostByWatchingAd() {
    if (PackageRunning()) {
        LogManager::Error(kAdRefusal);
        return;
    }
    FirebaseAnalytics::LogEvent("req_ad_speed2");
    FirebaseAnalytics::LogEvent("req_ad_total");
    if (!AppLovinAds::ins) return;
    // The ad's result may come long after this call has returned, so the callback tests its
    // reference to the manager before it pays. The result event is logged either way.
    engine::Ref<SpeedBoosterManager> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self](bool rewarded) {
        FirebaseAnalytics::LogEvent(FirebaseParameterNames::SpeedBoosterByAds, FirebaseLogs::AdsCallback,
                                    rewarded ? "True" : "False");
        if (rewarded && self) self->GiveReward();
    });
}

void SpeedBoosterManager::GiveReward() {
    if (AppLovinAds::ins) AppLovinAds::ins->ResetFulfilled();
    // A watched ad pays the same grant as a lucky spin, so the lucky spin event is logged for it
    // too.
    BoostByLuckySpin();
}

void SpeedBoosterManager::BoostByUsingDiamond() {
    if (PackageRunning()) {
        LogManager::Error(kDiamondRefusal);
        return;
    }
    if (DiamondManager::quantity >= kDiamondPrice) {
        FirebaseAnalytics::LogEvent(FirebaseLogs::SpeedBoosterByDiamond);
        getSpeedx2 = true;
        // This must come before the time is added: StartFromIdle tells a fresh start from an
        // extension by remainingTime, which is above 0 afterwards.
        StartFromIdle();
        AddToRemainingTimeAndPlayTimer();
    }
    // Takes the diamonds, or with too few only opens the diamond shop.
    DiamondManager::Reduce(kDiamondPrice);
}

void SpeedBoosterManager::BoostByLuckySpin() {
    FirebaseAnalytics::LogEvent(FirebaseLogs::SpeedBoosterByLuckySpine);
    getSpeedx2 = true;
    StartFromIdle();
    AddToRemainingTimeAndPlayTimer();
}

void SpeedBoosterManager::BoostSpeed2XByTime(int minute) {
    FirebaseAnalytics::LogEvent(FirebaseLogs::SpeedBoosterByDailyReward);
    StartFromIdle();
    SetTimerWithMin(minute);
}

void SpeedBoosterManager::BoostByPackage(const std::string& sku) {
    const Package* package = nullptr;
    // An unknown sku leaves the pointer null, and the call then ends before any flag, time or
    // congratulation is given.
    for (const Package& p : kPackages)
        if (sku == p.sku) package = &p;
    if (!package) {
        LogManager::Error("Invalid package type");
        return;
    }
    // In the main race this stored flag makes a load begin from the full lifetime, whatever
    // seconds are stored.
    if (package->seconds == kLifetimeSeconds) UplayerPrefs::SetInt(UnlimitedKey(), 1);
    if (CongratulatonManeger::ins) CongratulatonManeger::ins->ActivateCongratulationPage(package->shown);
    getSpeedx2 = true;
    StartFromIdle();
    // A package extends what is left and ignores the 30-minute cap: 600 seconds plus 30 days gives
    // 2592600.
    remainingTime = SaturatingAdd(remainingTime, package->seconds);
    SaveRemainingTime();
    RefreshWindow();
    StartCountdownIfIdle();
}

// ---------------------------------------------------------------- grants

void SpeedBoosterManager::StartFromIdle() {
    if (remainingTime > 0) return;
    firstTimeSpeedx2 = true;
    MakeCarsSpeedFaster();
}

// Grants of 150 s top the booster up to at most 30 minutes. Above that and up to 30 days (after
// long daily-reward grants) they add 150 s as well, so a paid grant always gives its time.
void SpeedBoosterManager::AddToRemainingTimeAndPlayTimer() {
    if (PackageRunning()) {
        LogManager::Error(kAdRefusal);
        remainingTime = SaturatingAdd(remainingTime, kGrantStepSeconds);
    } else if (remainingTime <= kGrantCapSeconds) {
        // With 100 seconds left the result is 250. With 1700 left the value is first cut to 1650,
        // so the result is 1800.
        remainingTime = std::min(remainingTime, kGrantTopUpFrom) + kGrantStepSeconds;
    } else {
        remainingTime += kGrantStepSeconds;
    }
    UplayerPrefs::SetInt(RemainingKey(), remainingTime);
    RefreshWindow();
    StartCountdownIfIdle();
    RefreshRewardItems();
}

void SpeedBoosterManager::SetTimerWithMin(int seconds) {
    remainingTime = SaturatingAdd(remainingTime, seconds);
    RefreshWindow();
    StartCountdownIfIdle();
    RefreshRewardItems();
}

void SpeedBoosterManager::RefreshWindow() const {
    if (speedBoosterGuiManager) speedBoosterGuiManager->SetTimerTextAndSlider(remainingTime);
}

void SpeedBoosterManager::RefreshRewardItems() const {
    const HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (!speedBoosterGuiManager || !hub || !hub->speedXTwoWindow ||
        !hub->speedXTwoWindow->activeInHierarchy())
        return;
    speedBoosterGuiManager->SetRewardItems();
}

// ---------------------------------------------------------------- countdown

void SpeedBoosterManager::StartCountdownIfIdle() {
    // A grant during a running countdown just raises remainingTime; the live chain reads the
    // member at its next tick and carries on from the new value.
    if (isTimerRunning) return;
    isTimerRunning = true;
    StartTimer();
}

// A load may have declared the booster idle while the previous chain still waits for its tick;
// that chain is stopped so that one second is never counted twice.
void SpeedBoosterManager::StartTimer() {
    if (tick_) StopCoroutine(tick_);
    tick_ = StartCoroutine(TimerTick());
}

// Each pass is a routine of its own that ends after starting the next one. tick_ moves along with
// it, so StartTimer can stop the chain at whichever pass is waiting.
engine::Routine SpeedBoosterManager::TimerTick() {
    // The window shows the time before this second is spent, the button the time after it: 60
    // here, then 59 below.
    if (speedBoosterGuiManager && speedBoosterGuiManager->gameObject().activeInHierarchy())
        speedBoosterGuiManager->SetTimerTextAndSlider(remainingTime);
    co_await engine::WaitForSecondsRealtime(1);
    --remainingTime;
    if (SpeedBoosterButtonGui::ins) SpeedBoosterButtonGui::ins->SetTimerText(remainingTime);
    // Zero or less also covers a load that set the time to 0 while this tick was waiting: the
    // decrement gives -1, and the cars are still slowed down.
    if (remainingTime <= 0) {
        tick_ = {};
        EndBooster();
    } else {
        tick_ = StartCoroutine(TimerTick());
    }
}

void SpeedBoosterManager::EndBooster() {
    // With the flag still set, StartCountdownIfIdle would return at once and the next grant would
    // not count down.
    isTimerRunning = false;
    MakeCarsSpeedNormal();
    turboSorting = 0;
    PlayMusic(kNormalMusic);
    if (SpeedBoosterButtonGui::ins) SpeedBoosterButtonGui::ins->InactiveSpeedBooster();
}

// The coin rate is switched together with the cars, so MakeCarsSpeedNormal has to undo both.
// Without a race there is nothing to switch.
void SpeedBoosterManager::MakeCarsSpeedFaster() {
    RacePathManager* race = RacePathManager::ins;
    if (!race) return;
    for (const auto& [slot, car] : race->carsInRace)
        if (car) car->MakeCarsSpeedFaster();
    race->Make_x2_CoinPerSec();
}

void SpeedBoosterManager::MakeCarsSpeedNormal() {
    RacePathManager* race = RacePathManager::ins;
    if (!race) return;
    for (const auto& [slot, car] : race->carsInRace)
        if (car) car->MakeCarsSpeedNormal();
    race->MakeNormalCoinEndOfX2();
}

// Uses up the two grant flags. The label answers a grant that raised getSpeedx2, the music one
// that also began from idle; several grants before this call share one label.
void SpeedBoosterManager::PlayAnimaitionAndSoundAfterSpeedx2() {
    if (!getSpeedx2) return;
    getSpeedx2 = false;
    if (ParticleManager::ins) ParticleManager::ins->PlayBoosterLabel(kBoosterLabel);
    if (!firstTimeSpeedx2) return;
    firstTimeSpeedx2 = false;
    PlayMusic(kBoosterMusic);
}

// Hands out rising numbers and wraps: 0 gives 1, 199 gives 200, and 200 gives 0 again.
int SpeedBoosterManager::GetTurboSorting() {
    turboSorting = turboSorting >= kTurboSortingCap ? 0 : turboSorting + 1;
    return turboSorting;
}

// ---------------------------------------------------------------- save and load

void SpeedBoosterManager::SaveRemainingTime() {
    UplayerPrefs::SetInt(RemainingKey(), remainingTime);
    UplayerPrefs::SetString(SaveTimeKey(), PrefsNumberText::FormatInt64(UnixNow()));
    // The booster's time and the lifetime purchases go to the cloud copy with every save.
    if (ServerApi::ins) ServerApi::ins->UpdateGameInfoImportant();
}

// A stored value that does not parse counts as none, so a damaged save never grants time.
int SpeedBoosterManager::ReadStoredSeconds(const std::string& key) {
    if (!UplayerPrefs::HasKey(key)) return 0;
    const std::string text = UplayerPrefs::GetString(key, "");
    const std::optional<int> value = PrefsNumberText::ParseInt(text);
    if (value) return *value;
    LogManager::Warning("stored " + key + " \"" + text + "\" does not parse, counted as none");
    return 0;
}

// Works from the store alone, without an instance, and does not take off the time passed since the
// save. A negative stored value reads as 0.
int SpeedBoosterManager::SavedSecondsLeft() {
    if (GameManager::IsMainRace() && UplayerPrefs::GetInt(UnlimitedKey(), 0) == 1) return kLifetimeSeconds;
    return std::clamp(ReadStoredSeconds(RemainingKey()), 0, kLifetimeSeconds);
}

// The save time is Unix seconds, past an int's range from 2038 on.
int64_t SpeedBoosterManager::ReadStoredTime(const std::string& key) {
    if (!UplayerPrefs::HasKey(key)) return 0;
    const std::string text = UplayerPrefs::GetString(key, "");
    const std::optional<int64_t> value = PrefsNumberText::ParseInt64(text);
    if (value) return *value;
    LogManager::Warning("stored " + key + " \"" + text + "\" does not parse, counted as none");
    return 0;
}

// With 600 seconds stored and 200 passed since the save, 400 remain. With pause set the time is
// corrected, but neither the cars nor the countdown are started.
void SpeedBoosterManager::LoadRemainingTime(bool pause) {
    // No booster lasts longer than the lifetime one.
    remainingTime = RangedPrefs::Clamp(static_cast<long long>(ReadStoredSeconds(RemainingKey())),
                                       std::numeric_limits<int>::min(), kLifetimeSeconds,
                                       "Saved speed booster time under " + RemainingKey());
    // A missing or unreadable save time counts as 0, which makes the elapsed time decades long, so
    // the stored seconds are treated as spent.
    const int64_t savedAt = ReadStoredTime(SaveTimeKey());
    if (GameManager::IsMainRace() && UplayerPrefs::GetInt(UnlimitedKey(), 0) == 1)
        remainingTime = kLifetimeSeconds;
    if (remainingTime <= 0) return;
    int64_t elapsed = 0;
    // A save time far in the past (a damaged store) means the time is spent, not a wrap.
    if (__builtin_sub_overflow(UnixNow(), savedAt, &elapsed)) elapsed = std::numeric_limits<int64_t>::max();
    // A save time ahead of the current time, as after a clock set back, would otherwise add time
    // to the booster.
    if (elapsed < 0) {
        LogManager::Warning("load speed Elapsed seconds is negative, resetting to 0");
        elapsed = 0;
    }
    // The subtraction stays in 64 bits because elapsed can be the largest int64_t here; the
    // narrowing below is reached only with a result between 1 and remainingTime.
    const int64_t left = static_cast<int64_t>(remainingTime) - elapsed;
    if (left <= 0) {
        remainingTime = 0;
        isTimerRunning = false;
        return;
    }
    remainingTime = static_cast<int>(left);
    if (pause || isTimerRunning) return;
    isTimerRunning = true;
    MakeCarsSpeedFaster();
    StartTimer();
}

nlohmann::json SpeedBoosterManager::DumpState() const {
    return {{"remainingTime", remainingTime},
            {"isTimerRunning", isTimerRunning},
            {"getSpeedx2", getSpeedx2},
            {"firstTimeSpeedx2", firstTimeSpeedx2}};
}
