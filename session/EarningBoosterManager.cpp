#include "session/EarningBoosterManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarController.h"
#include "playfield/RacePathManager.h"
#include "session/GameManager.h"
#include "ui/ParticleManager.h"

namespace {

engine::StaticReset reset([] { EarningBoosterManager::ins = nullptr; });

constexpr int kBoosterLabel = 1;

std::string RemainingKey() {
    return ToString(ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e);
}

std::string UnlimitedKey() {
    return ToString(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings);
}

int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// A stored value that does not parse reads as 0, as every stored int does: a damaged save
// leaves the booster idle instead of granting time.
int ReadStoredSeconds() {
    const std::string key = RemainingKey();
    if (!UplayerPrefs::HasKey(key)) return EarningBoosterManager::kMissingStoredSeconds;
    const std::string text = UplayerPrefs::GetString(key, "");
    if (const std::optional<int> value = PrefsNumberText::ParseInt(text)) return *value;
    LogManager::Warning("stored " + key + " \"" + text + "\" does not parse, counted as 0");
    return 0;
}

}  // namespace

void EarningBoosterManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    isTimerRunning = false;
    absenceTaken_ = TimeManager::absenceMeasurements;
}

void EarningBoosterManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// ---------------------------------------------------------------- grants

void EarningBoosterManager::BoostByLuckySpin(int time, ENUM_RewardItems reward, bool FromDailyReward) {
    getEarningx5 = !FromDailyReward;
    AddToRemainingTimeAndPlayTimer(time);
    if (getBy == ENUM_RewardItems::nothing) getBy = reward;
}

void EarningBoosterManager::AddToRemainingTimeAndPlayTimer(int seconds) {
    remainingTime = SaturatingAdd(remainingTime, seconds);
    if (isTimerRunning) return;
    StartTimer();
    getEarningx5 = true;
    SwitchOn();
}

void EarningBoosterManager::ActivatePermanentBooster() {
    remainingTime = kPermanentSeconds;
    getEarningx5 = true;
    isInfiniteBoost = true;
    SwitchOn();
}

// ---------------------------------------------------------------- on and off

void EarningBoosterManager::SwitchOn() {
    isTimerRunning = true;
    if (multiplied_) return;
    multiplied_ = true;
    if (ParticleManager::ins) ParticleManager::ins->playEarningsParticle();
    RacePathManager* race = RacePathManager::ins;
    if (!race) return;
    for (const auto& [slot, car] : race->carsInRace)
        if (car) car->MakeCarsEarningIncrease();
    race->Make_x5_CoinPerSec();
}

void EarningBoosterManager::SwitchOff() {
    isTimerRunning = false;
    getBy = ENUM_RewardItems::nothing;
    if (!multiplied_) return;
    multiplied_ = false;
    if (RacePathManager* race = RacePathManager::ins) {
        for (const auto& [slot, car] : race->carsInRace)
            if (car) car->MakeCarsEarningNormal();
        race->MakeNormalCoinPerSec();
    }
    if (ParticleManager::ins) ParticleManager::ins->DestroyEarningsParticle();
}

// ---------------------------------------------------------------- countdown

// One chain at a time, so that a second is never counted twice.
void EarningBoosterManager::StartTimer() {
    if (tick_) StopCoroutine(tick_);
    tick_ = StartCoroutine(TimerTick());
}

engine::Routine EarningBoosterManager::TimerTick() {
    co_await engine::WaitForSeconds(1);
    --remainingTime;
    if (remainingTime <= 0) {
        tick_ = {};
        SwitchOff();
    } else {
        tick_ = StartCoroutine(TimerTick());
    }
}

// ---------------------------------------------------------------- save and load

void EarningBoosterManager::SaveRemainingTime() {
    UplayerPrefs::SetInt(RemainingKey(), isInfiniteBoost ? kPermanentMarker : remainingTime);
    // The booster's time and the lifetime purchases go to the cloud copy with every save.
    if (ServerApi::ins) ServerApi::ins->UpdateGameInfoImportant();
}

// The quit-time loader measures the absence at each start and resume; a load that follows no
// new measurement (a resume inside the rescue game, a cloud read) must not take an old one off
// again.
int EarningBoosterManager::FreshAbsenceSeconds() {
    if (TimeManager::absenceMeasurements == absenceTaken_) return 0;
    absenceTaken_ = TimeManager::absenceMeasurements;
    return std::max(TimeManager::absceneSeconds, 0);
}

int EarningBoosterManager::SavedSecondsLeft() {
    const int stored = ReadStoredSeconds();
    if (stored == kPermanentMarker ||
        (GameManager::IsMainRace() && UplayerPrefs::GetInt(UnlimitedKey(), 0) == 1))
        return kPermanentSeconds;
    return std::max(stored, 0);
}

void EarningBoosterManager::LoadRemainingTime() {
    const int stored = ReadStoredSeconds();
    const bool wasOn = isTimerRunning;
    const int absence = FreshAbsenceSeconds();
    const bool lifetime = GameManager::IsMainRace() && UplayerPrefs::GetInt(UnlimitedKey(), 0) == 1;
    if (stored == kPermanentMarker || lifetime) {
        isInfiniteBoost = true;
        remainingTime = kPermanentSeconds;
        SwitchOn();
        return;
    }
    isInfiniteBoost = false;
    const int left = SaturatingAdd(stored, -absence);
    if (left <= 0) {
        remainingTime = 0;
        // A running countdown ends the boost at its next tick; a permanent one has none.
        if (wasOn && !tick_) SwitchOff();
        return;
    }
    remainingTime = left;
    // A boost that was permanent until this load has no countdown yet.
    if (!wasOn || !tick_) StartTimer();
    SwitchOn();
}

void EarningBoosterManager::PlayAnimaitionAndSoundAfterEarningx5() {
    if (!getEarningx5) return;
    getEarningx5 = false;
    if (ParticleManager::ins) ParticleManager::ins->PlayBoosterLabel(kBoosterLabel);
}

nlohmann::json EarningBoosterManager::DumpState() const {
    return {{"remainingTime", remainingTime},     {"isTimerRunning", isTimerRunning},
            {"isInfiniteBoost", isInfiniteBoost}, {"getBy", static_cast<int>(getBy)},
            {"getEarningx5", getEarningx5},       {"multiplied", multiplied_}};
}
