/*
 * Drives the panel on which the player picks an amount of gold and buys it with coins. The tap,
 * hold, minimum, maximum and typing handlers all change currentGold and then call
 * UpdateStatistics, which works out whether the coins suffice and redraws the price, the amount
 * and the buttons. Exchange relies on the flag set there, so code that changes currentGold has to
 * refresh afterwards. Holding a button runs a routine that repeats with growing steps until
 * PointerUp stops it.
 */
#include "session/GoldHudManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/CommonFunctions.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/SavedAmount.h"
#include "session/CoinManager.h"
#include "session/GoldManager.h"
#include "session/TycoonBoosterManager.h"

namespace {

engine::StaticReset reset([] { GoldHudManager::ins = nullptr; });

// The amount as typed; group separators are allowed, as the number parser allows them.
std::optional<double> ParseAmount(std::string text) {
    // Commas are dropped wherever they stand, so "1,250" is read as 1250.
    std::erase(text, ',');
    const std::optional<double> value = PrefsNumberText::ParseDouble(text);
    // Infinity and NaN are refused, since either would spoil every later sum and comparison with
    // currentGold.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

void Write(const engine::Ref<engine::Text>& field, const std::string& text) {
    if (field) field->text = text;
}

nlohmann::json Shown(const engine::Ref<engine::Text>& field) {
    return field ? nlohmann::json(field->text) : nlohmann::json(nullptr);
}

}  // namespace

void GoldHudManager::Awake() {
    // An instance that does not get the claim leaves before touching the panel.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    UpdateStatistics();
}

void GoldHudManager::OnEnable() {
    const int level = TycoonBoosterManager::ins ? TycoonBoosterManager::ins->exchangeRateCurrentLevel : 0;
    const float off = TycoonBoosterManager::CalculatePercentage(level, GoldManager::kRateStepPercent)[0];
    Write(ExchangeRateText, "(" + SavedAmount::ToText(GoldManager::exchangeRate));
    Write(ExchangeRateOffRate, PrefsNumberText::FormatFloat(off) + "%\nOFF");
}

void GoldHudManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

nlohmann::json GoldHudManager::DumpState() const {
    return {{"currentGold", currentGold},
            {"isAllowedToExchange", isAllowedToExchange},
            {"holdActoin", holdActoin},
            {"goldToExchangeText",
             goldToExchangeText ? nlohmann::json(goldToExchangeText->text()) : nlohmann::json(nullptr)},
            {"coinNeededText", Shown(coinNeededText)}};
}

void GoldHudManager::UpdateStatistics() {
    // While the player is typing, nothing is redrawn, so the text is not replaced under the
    // cursor; the price and buttons wait as well.
    if (goldToExchangeText && goldToExchangeText->isFocused()) return;
    isAllowedToExchange = CoinManager::quantity >= HowManyCoinByGold(currentGold);
    ExchangeButtonsTurnOn(isAllowedToExchange);
    UpdateRequiredCoinToExchange(CommonFunctions::GetShowableCoinWithUnit(HowManyCoinByGold(currentGold)));
    UpdateGoldText(CommonFunctions::GetShowableCoinWithUnit(currentGold));
}

void GoldHudManager::ExchangeButtonsTurnOn(bool turnOn) {
    for (const engine::Ref<engine::Button>* control :
         {&ExchangeButton, &addButton, &reduceButton, &maxButton, &minButton})
        if (*control) (*control)->SetInteractable(turnOn);
}

double GoldHudManager::HowManyCoinByGold(double goldQuantity) {
    return GoldManager::exchangeRate * goldQuantity;
}

void GoldHudManager::UpdateRequiredCoinToExchange(const std::string& text) {
    Write(coinNeededText, text);
}

void GoldHudManager::UpdateGoldText(const std::string& text) {
    // Setting the text without notifying keeps the panel's own redraw from being taken for player
    // input.
    if (goldToExchangeText) goldToExchangeText->SetTextWithoutNotify(text);
}

void GoldHudManager::AddOne(double ratio) {
    currentGold += ratio;
    UpdateStatistics();
}

void GoldHudManager::ReduceOne(double ratio) {
    currentGold = std::max(1.0, currentGold - ratio);
    UpdateStatistics();
}

void GoldHudManager::SetMax() {
    const double most = GoldManager::MaxGoldCanExchange();
    // When no gold can be afforded the panel still shows 1, the smallest amount it offers.
    currentGold = most == 0 ? 1 : most;
    UpdateStatistics();
}

void GoldHudManager::SetMin() {
    currentGold = 1;
    UpdateStatistics();
}

void GoldHudManager::Exchange() {
    if (!isAllowedToExchange) return;
    GoldManager::Exchange(currentGold);
    currentGold = 1;
    UpdateStatistics();
}

void GoldHudManager::EndTriggerInputField() {
    const std::optional<double> typed =
        goldToExchangeText ? ParseAmount(goldToExchangeText->text()) : std::nullopt;
    // Unreadable text, zero and negative numbers all fall back to 1. A fraction is kept as typed.
    currentGold = typed && *typed > 0 ? *typed : 1;
    // The type is switched back before the refresh, because the amount is then written in its
    // display form with a unit and no longer as a plain whole number.
    if (goldToExchangeText) goldToExchangeText->contentType = engine::ContentType::Standard;
    UpdateStatistics();
}

// Replaces the display form with the plain number of currentGold. The amount itself does not
// change here; typed text is taken over in EndTriggerInputField.
void GoldHudManager::OnValueChange() {
    if (!goldToExchangeText) return;
    goldToExchangeText->contentType = engine::ContentType::IntegerNumber;
    goldToExchangeText->SetTextWithoutNotify(SavedAmount::ToText(currentGold));
}

void GoldHudManager::HoldAddKey() {
    StartHold(1);
}

void GoldHudManager::HoldReduceKey() {
    StartHold(-1);
}

// A new hold replaces one still running, so a release always stops the repeats.
void GoldHudManager::StartHold(int action) {
    if (holdButton) StopCoroutine(holdButton);
    holdActoin = action;
    holdButton = StartCoroutine(HoldRoutine());
}

void GoldHudManager::PointerUp() {
    holdActoin = 0;
    // Clearing the count makes the next hold begin with steps of 1 again.
    ratioCount = 0;
    if (holdButton) StopCoroutine(holdButton);
    holdButton = {};
}

double GoldHudManager::HoldStep(int repeat) {
    // The division is between ints and drops the remainder, so the step grows in stages: repeats 1
    // to 4 give 1, 5 to 9 give 8, 10 to 14 give 27.
    const double base = repeat / 5 + 1;
    return base * base * base;
}

engine::Routine GoldHudManager::HoldRoutine() {
    // A release within this delay stops the routine before its first step, so a short press does
    // not count as a hold.
    co_await engine::WaitForSeconds(kHoldFirstDelaySeconds);
    while (holdActoin != 0) {
        const double step = HoldStep(++ratioCount);
        // A step larger than what is left goes straight to 1 and ends the hold: with 6 gold and a
        // step of 8 there is nothing more to take off. An equal step passes on, and the lower
        // bound below turns the 0 into 1.
        if (holdActoin < 0 && currentGold < step) {
            currentGold = 1;
            UpdateStatistics();
            co_return;
        }
        currentGold = holdActoin > 0 ? currentGold + step : std::max(1.0, currentGold - step);
        UpdateStatistics();
        co_await engine::WaitForSeconds(kHoldRepeatSeconds);
    }
}
