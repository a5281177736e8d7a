/*
 * Holds the coin balance and four running sums of earned coins as class-level values, and moves
 * them to and from storage. Add raises the balance and all sums together, then notifies the
 * achievements, top bar, buy button and free delivery. Reduce lowers the balance alone, so
 * spending never shrinks what counts as earned. LoadLatestAndTotalCoin has to run before
 * SaveLatestAndTotalCoin, since the values start at 0 and a save writes them as they are.
 */
#include "session/CoinManager.h"

#include <stdexcept>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/SavedAmount.h"
#include "foundations/UplayerPrefs.h"
#include "progression/AchievementManager.h"
#include "session/FreeDeliveryManager.h"
#include "session/GameManager.h"
#include "session/currentCarButtonController.h"
#include "ui/CoinCounterHandler.h"
#include "ui/GameHudController.h"

namespace {

engine::StaticReset reset([] {
    CoinManager::ins = nullptr;
    CoinManager::quantity = 0;
    CoinManager::totalCoinEarnednew = 0;
    CoinManager::totalCoinEarnedDaily = 0;
    CoinManager::totalCoinEarnedWeekly = 0;
    CoinManager::totalCoinEarnedMonthly = 0;
});

constexpr double kRestartedAllTimeSum = 10;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// Passes the value through unchanged, so a getter can log and return in one expression.
double Logged(const char* what, double value) {
    LogManager::Log(std::string(what) + ": " + SavedAmount::ToText(value));
    return value;
}

}  // namespace

void CoinManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void CoinManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

nlohmann::json CoinManager::DumpState() const {
    return {{"quantity", quantity},
            {"totalCoinEarnednew", totalCoinEarnednew},
            {"totalCoinEarnedDaily", totalCoinEarnedDaily},
            {"totalCoinEarnedWeekly", totalCoinEarnedWeekly},
            {"totalCoinEarnedMonthly", totalCoinEarnedMonthly}};
}

void CoinManager::Add(double amount) {
    // The counter is given the balance from before the addition, so this has to come before the
    // next line.
    if (CoinCounterHandler::ins) CoinCounterHandler::ins->SetOldQuantity(quantity);
    quantity += amount;
    totalCoinEarnednew += amount;
    totalCoinEarnedDaily += amount;
    totalCoinEarnedWeekly += amount;
    totalCoinEarnedMonthly += amount;
    // Runs once the sums are raised, so that they already include this amount.
    AchievementManager::CheckTotalCoinEarningAchievement();
    if (CoinCounterHandler::ins) CoinCounterHandler::ins->ShowCoinCounter();
    if (GameHudController::ins)
        GameHudController::ins->SetAddCoinText(CommonFunctions::GetShowableCoinWithUnit(quantity));
    if (currentCarButtonController::ins) currentCarButtonController::ins->UpdateCarBuyablePossibility();
    // Free delivery receives the added amount, not the new balance.
    if (FreeDeliveryManager::ins) FreeDeliveryManager::ins->AddToCoin(amount);
}

void CoinManager::Reduce(double amount) {
    // The result is tested before it is stored. Spending 600 out of 500 gives -100, so the balance
    // becomes 0 and the throw skips the display updates; spending exactly 500 is allowed and
    // leaves 0.
    const double balance = quantity - amount;
    if (balance < 0) {
        quantity = 0;
        throw std::logic_error("CUSTOM ERROR! the coin quantity is negative!!!");
    }
    quantity = balance;
    ShowBalance();
    if (currentCarButtonController::ins) currentCarButtonController::ins->UpdateCarBuyablePossibility();
}

void CoinManager::ShowBalance() {
    if (GameHudController::ins)
        GameHudController::ins->SetCoinText(CommonFunctions::GetShowableCoinWithUnit(quantity));
}

engine::Routine CoinManager::AddCoinDelay(double prize) {
    // The prize joins the balance only after the wait, so a save made within those 1.2 seconds
    // does not contain it.
    co_await engine::WaitForSeconds(1.2);
    Add(prize);
}

double CoinManager::GetTotalQuantity() {
    return Logged("Total coins earned", totalCoinEarnednew);
}

double CoinManager::GetDailyQuantity() {
    return Logged("Coins earned today", totalCoinEarnedDaily);
}

double CoinManager::GetWeeklyQuantity() {
    return Logged("Coins earned this week", totalCoinEarnedWeekly);
}

double CoinManager::GetMonthlyQuantity() {
    return Logged("Coins earned this month", totalCoinEarnedMonthly);
}

void CoinManager::LoadLatestAndTotalCoin() {
    // The starting balance applies only when no amount is read for this mode: 20000 in the main
    // race, 2000 in the event.
    const double firstStart = GameManager::IsMainRace() ? kFirstStartCoins : kFirstStartEventCoins;
    quantity = SavedAmount::Read(RaceKey(ENUM_prefsKeys::coinQuantity)).value_or(firstStart);
    totalCoinEarnednew = LoadAllTimeSum();
    // The three period sums use plain keys, so the main race and the event add to the same ones,
    // unlike the balance and the all-time sum.
    totalCoinEarnedDaily = LoadPeriodSum("daily", Key(ENUM_prefsKeys::totalCoinQuantityDaily));
    totalCoinEarnedWeekly = LoadPeriodSum("weekly", Key(ENUM_prefsKeys::totalCoinQuantityWeekly));
    totalCoinEarnedMonthly = LoadPeriodSum("monthly", Key(ENUM_prefsKeys::totalCoinQuantityMonthly));
}

// The main game restarts the all-time sum once per installation.
double CoinManager::LoadAllTimeSum() {
    const double saved = SavedAmount::Read(RaceKey(ENUM_prefsKeys::totalCoinQuantitynew)).value_or(0);
    // The event's sum is returned as saved and never restarted.
    if (!GameManager::IsMainRace()) return saved;
    const std::string marker = Key(ENUM_prefsKeys::ZeroTotalCoin);
    // The marker makes the restart happen once: a saved 5,000,000 without the marker becomes 10,
    // and from the next load on the saved sum is used.
    if (UplayerPrefs::GetInt(marker, 0) == 1) return saved;
    // The sum is written before the marker, so a stop between the two only repeats the restart.
    SavedAmount::Write(Key(ENUM_prefsKeys::totalCoinQuantitynew), kRestartedAllTimeSum);
    UplayerPrefs::SetInt(marker, 1);
    return kRestartedAllTimeSum;
}

// The text in what is used for the log alone; a missing sum is normal and counts as 0.
double CoinManager::LoadPeriodSum(const char* what, const std::string& key) {
    const std::optional<double> saved = SavedAmount::Read(key);
    if (!saved) LogManager::Log(std::string("No saved ") + what + " coin sum; starting from 0");
    return saved.value_or(0);
}

void CoinManager::SaveLatestAndTotalCoin() {
    // These keys must match the ones used when loading: per mode for the first two, common to both
    // modes for the rest.
    SavedAmount::Write(RaceKey(ENUM_prefsKeys::coinQuantity), quantity);
    SavedAmount::Write(RaceKey(ENUM_prefsKeys::totalCoinQuantitynew), totalCoinEarnednew);
    SavedAmount::Write(Key(ENUM_prefsKeys::totalCoinQuantityDaily), totalCoinEarnedDaily);
    SavedAmount::Write(Key(ENUM_prefsKeys::totalCoinQuantityWeekly), totalCoinEarnedWeekly);
    SavedAmount::Write(Key(ENUM_prefsKeys::totalCoinQuantityMonthly), totalCoinEarnedMonthly);
}
