/*
 * Works out what three stretches of boosted income are worth in coins and sells them for diamonds.
 * Showing the tab runs Refresh, which stores the rate and divisor and writes the three amounts.
 * The buttons go through Buy, which pays from those stored values, so the payout matches the text
 * on screen until the next Refresh.
 */
#include "session/BoostManager.h"

#include <cmath>

#include "foundations/CommonFunctions.h"
#include "playfield/CarController.h"
#include "playfield/RacePathManager.h"
#include "services/FirebaseAnalytics.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "ui/CongratulatonManeger.h"

namespace {

constexpr double kFourHours = 14400;
constexpr double kOneDay = 86400;
constexpr double kTwoDays = 172800;

}  // namespace

void BoostManager::OnEnable() {
    Refresh();
}

// The estimate counts the speed booster's doubling and the earning booster's x5; the tab shows
// the base income.
void BoostManager::Refresh() {
    const bool earning = EarningBoosterManager::ins && EarningBoosterManager::ins->isTimerRunning;
    ratioDivision = earning ? EarningBoosterManager::kMultiplier : 1;
    incomPerSec = std::fabs(RacePathManager::ins ? RacePathManager::ins->incomePerSec : 0);
    // With 1000 per second and both boosters running, this leaves 500, the divisor 5 makes it 100,
    // and four hours show 1,440,000.
    if (CarController::isCarsFaster) incomPerSec /= 2;
    const auto amount = [this](double seconds) {
        return CommonFunctions::GetShowableCoinWithUnit(incomPerSec * seconds / ratioDivision);
    };
    UpdateCosts(amount(kFourHours), amount(kOneDay), amount(kTwoDays));
}

void BoostManager::UpdateCosts(const std::string& _fourDayCost, const std::string& _oneDayCost,
                               const std::string& _twoDayCost) {
    // Despite its name, this text takes the four-hour amount.
    if (FourDayCostTxt) FourDayCostTxt->text = _fourDayCost;
    if (OneDayCostTxt) OneDayCostTxt->text = _oneDayCost;
    if (TwoDayCostTxt) TwoDayCostTxt->text = _twoDayCost;
}

void BoostManager::FourDayWrap() {
    Buy(kFourHourPrice, "Four_Hours_Wrap_Boosts", ENUM_wrapState::_4h, kFourHours);
}

void BoostManager::OneDayWrap() {
    Buy(kOneDayPrice, "One_Day_Wrap_Boosts", ENUM_wrapState::_24h, kOneDay);
}

void BoostManager::TwoDayWrap() {
    Buy(kTwoDayPrice, "Two_Day_Wrap_Boosts", ENUM_wrapState::_48h, kTwoDays);
}

// The diamonds are taken here; the coins are paid when the page is confirmed.
void BoostManager::Buy(int price, const char* event, ENUM_wrapState view, double seconds) {
    // Reduce returns nothing and merely opens the shop when the balance is short, so without this
    // check the coins would still be paid.
    if (DiamondManager::quantity < price) {
        DiamondManager::ShortOfDiamonds();
        return;
    }
    FirebaseAnalytics::LogEvent(event);
    DiamondManager::Reduce(price);
    // Reduce changes the balance in memory only; this writes it.
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetWrapCongratulatonEvent(view, incomPerSec * seconds / ratioDivision);
}
