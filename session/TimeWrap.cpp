#include "session/TimeWrap.h"

#include <cmath>

#include "playfield/RacePathManager.h"
#include "session/CoinManager.h"
#include "session/EarningBoosterManager.h"

namespace {

constexpr float kSecondsPerHour = 3600;
constexpr double kSecondsPerDay = 86400;
constexpr double kEarningBoost = 5;

double IncomePerSec() {
    return RacePathManager::ins ? RacePathManager::ins->incomePerSec : 0;
}

}  // namespace

// The estimate counts the earning booster's x5; warps pay the base income.
double TimeWrap::EarningDivisor() {
    return EarningBoosterManager::ins && EarningBoosterManager::ins->isTimerRunning ? kEarningBoost : 1;
}

void TimeWrap::AddToCoinByHour(float hourQuantity) {
    const float seconds = hourQuantity * kSecondsPerHour;
    CoinManager::Add(std::fabs(IncomePerSec()) * seconds / EarningDivisor());
}

void TimeWrap::FourHourWrap() {
    AddToCoinByHour(4);
}

void TimeWrap::OneDayWrap() {
    AddToCoinByHour(24);
}

void TimeWrap::TwoDayWrap() {
    AddToCoinByHour(48);
}

void TimeWrap::DaysWarp(int days) {
    AddToCoinByHour(static_cast<float>(days) * 24);
}

void TimeWrap::HoursWarp(float hours) {
    AddToCoinByHour(hours);
}

double TimeWrap::GetCoinByDays(int days) {
    return IncomePerSec() * days * kSecondsPerDay / EarningDivisor();
}
