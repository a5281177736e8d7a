#include "session/TimeWrap.h"

#include <cmath>

#include "foundations/LogManager.h"
#include "playfield/RacePathManager.h"
#include "session/CoinManager.h"
#include "session/EarningBoosterManager.h"
#include "ui/CongratulatonManeger.h"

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

double TimeWrap::CoinsForHours(float hourQuantity) {
    const float seconds = hourQuantity * kSecondsPerHour;
    return std::fabs(IncomePerSec()) * seconds / EarningDivisor();
}

void TimeWrap::AddToCoinByHour(float hourQuantity) {
    CoinManager::Add(CoinsForHours(hourQuantity));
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

double TimeWrap::CalculateCoinforHour(int hour) {
    return IncomePerSec() * hour * static_cast<double>(kSecondsPerHour);
}

int TimeWrap::PackHours(const std::string& SKU) {
    if (SKU == "warp_30") return 720;
    if (SKU == "warp_90") return 2160;
    if (SKU == "warp_180") return 4320;
    if (SKU == "warp_360") return 8760;
    return 0;
}

// The page opens in its time-warp state only to show the amount: the pack's hours were paid
// here, and a confirm of that view pays nothing more (so a pack pays exactly its hours).
void TimeWrap::BuyPowerUpWrap(const std::string& SKU) {
    const int hours = PackHours(SKU);
    if (hours == 0) {
        LogManager::Error("Unknown SKU: " + SKU);
        return;
    }
    AddToCoinByHour(static_cast<float>(hours));
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetWrapCongratulatonEvent(ENUM_wrapState::_xh,
                                                             CalculateCoinforHour(hours));
}
