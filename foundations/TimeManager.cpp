#include "foundations/TimeManager.h"

#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/SavedAmount.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/RacePathManager.h"
#include "session/GameManager.h"

namespace {
engine::StaticReset reset([] { TimeManager::ins = nullptr; });

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kDaysFromYearOneToUnix = 719162;

double UnixNow() {
    return engine::ToUnixSeconds(engine::DeviceClock::UtcNow());
}

bool IsMainRace() {
    return GameManager::enumRaceType == ENUM_raceType::central;
}
}  // namespace

void TimeManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TimeManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

int TimeManager::Today() const {
    const std::tm local = engine::DeviceClock::LocalNow();
    const int64_t days = engine::DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                               static_cast<unsigned>(local.tm_mday));
    return static_cast<int>(days - engine::DaysFromCivil(2010, 1, 1));
}

int TimeManager::CurrentTime_seconds() {
    const double epoch = static_cast<double>(engine::DaysFromCivil(2010, 1, 1) * kSecondsPerDay);
    return static_cast<int>(UnixNow() - epoch);
}

int64_t TimeManager::CurrentUTCTimeSeconds() {
    return static_cast<int64_t>(UnixNow()) + kDaysFromYearOneToUnix * kSecondsPerDay;
}

int TimeManager::GetCurrentUnixTimestamp() {
    return static_cast<int>(UnixNow());
}

TimeManager::TimeElement TimeManager::TimeStampToTimeElement(double timeStamp) {
    const double left = timeStamp - UnixNow();
    if (left <= 0) return {};
    const auto whole = static_cast<int64_t>(left);
    return {static_cast<int>(whole / 3600), static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60)};
}

void TimeManager::SaveTimeInSecondWhenQuittingAndLatestCoinEstimation() {
    const std::string quitKey = IsMainRace() ? ToString(ENUM_prefsKeys::TimeInSecondWhenQuitting)
                                             : ToString(ENUM_eventPrefsKeys::TimeInSecondWhenQuitting_e);
    const std::string estimateKey = IsMainRace() ? ToString(ENUM_prefsKeys::LatestCoinEstimation)
                                                 : ToString(ENUM_eventPrefsKeys::LatestCoinEstimation_e);
    UplayerPrefs::SetInt(quitKey, CurrentTime_seconds());
    const double estimate = RacePathManager::ins ? RacePathManager::ins->incomePerSec : 0;
    SavedAmount::Write(estimateKey, estimate);
}

void TimeManager::LoadTimeInSecondWhenQuittingAndLatestCoinEstimation(bool /*isPause*/) {}
