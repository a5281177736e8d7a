/*
 * Keeps the gold balance and the coin price of one gold in statics, so the balance can be changed
 * without an instance. Add and Reduce change the balance, log the amount and then refresh the HUD;
 * Exchange builds on Add once the coins are known to suffice. The instance works out the price in
 * Start and moves the balance to and from saved storage.
 */
#include "session/GoldManager.h"

#include <cmath>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/SavedAmount.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseParameterNames.h"
#include "session/CoinManager.h"
#include "session/TycoonBoosterManager.h"
#include "ui/GameHudController.h"

namespace {
engine::StaticReset reset([] {
    GoldManager::ins = nullptr;
    GoldManager::quantity = 0;
    GoldManager::exchangeRate = GoldManager::kBaseExchangeRate;
});
}  // namespace

void GoldManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void GoldManager::Start() {
    SetExchangeRate();
}

void GoldManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

nlohmann::json GoldManager::DumpState() const {
    return {{"quantity", quantity}, {"exchangeRate", exchangeRate}};
}

void GoldManager::ShowBalance() {
    if (GameHudController::ins)
        GameHudController::ins->SetGoldQuantitytext(CommonFunctions::GetShowableCoinWithUnit(quantity));
}

void GoldManager::Add(double amount) {
    quantity += amount;
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::Gold, "Add", PrefsNumberText::FormatDouble(amount));
    ShowBalance();
}

bool GoldManager::Reduce(double amount) {
    // An amount equal to the balance passes and leaves 0. A refusal returns before anything is
    // logged or redrawn.
    if (quantity - amount < 0) return false;
    quantity -= amount;
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::Gold, "Reduce",
                                PrefsNumberText::FormatDouble(amount));
    ShowBalance();
    return true;
}

void GoldManager::Exchange(double goldQuantity) {
    // The check and the charge below use the same product: at a rate of 9725, 2 gold need and cost
    // 19450 coins.
    if (!HasEnoughCoinForExchange(goldQuantity)) return;
    Add(goldQuantity);
    CoinManager::Reduce(exchangeRate * goldQuantity);
}

bool GoldManager::HasEnoughCoinForExchange(double goldQuantity) {
    return CoinManager::quantity >= exchangeRate * goldQuantity;
}

double GoldManager::MaxGoldCanExchange() {
    // Rounded down to whole gold: 25000 coins at a rate of 10000 give 2.
    return std::floor(CoinManager::quantity / exchangeRate);
}

// Single precision, as the upgrade's percentages are: 10000 at level 0, 9725 at 1, 2025 at 29.
void GoldManager::SetExchangeRate() {
    // The price is worked out from the base each time, so repeated calls do not compound the
    // discount. Without a booster manager the level counts as 0.
    const int level = TycoonBoosterManager::ins ? TycoonBoosterManager::ins->exchangeRateCurrentLevel : 0;
    exchangeRate =
        kBaseExchangeRate + (static_cast<float>(level) * kBaseExchangeRate) * -kRateStepPercent / 100.0f;
}

void GoldManager::LoadGold() {
    quantity = SavedAmount::Read(RaceKey(ENUM_prefsKeys::GoldQuantity)).value_or(0);
}

void GoldManager::SaveGold() {
    SavedAmount::Write(RaceKey(ENUM_prefsKeys::GoldQuantity), quantity);
}
