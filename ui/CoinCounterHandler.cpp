/*
 * Animates the shown coin balance from an old value to the current one. SetOldQuantity must come
 * before ShowCoinCounter, because the count starts from the digits it stores. Two flags steer the
 * coroutines: stopAnimation turns away new requests for a short time, and counter keeps a second
 * loop from starting.
 */
#include "ui/CoinCounterHandler.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/CommonFunctions.h"
#include "foundations/SavedAmount.h"
#include "minigames/rescue/MiniGameManager.h"
#include "session/CoinManager.h"

namespace {
engine::StaticReset reset([] { CoinCounterHandler::ins = nullptr; });
}  // namespace

void CoinCounterHandler::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    counter = false;
}

// Deactivation ends the count and the block timer; a count left marked as running would never
// start again.
void CoinCounterHandler::OnDisable() {
    if (!counter && !stopAnimation) return;
    counter = false;
    stopAnimation = false;
    Show(CommonFunctions::GetShowableCoinWithUnit(CoinManager::quantity));
}

void CoinCounterHandler::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

nlohmann::json CoinCounterHandler::DumpState() const {
    return {{"coinText", coinText ? nlohmann::json(coinText->text) : nlohmann::json(nullptr)},
            {"oldQuantity", oldQuantity},
            {"oldQuantityUnit", oldQuantityUnit},
            {"newQuantityUnit", newQuantityUnit},
            {"stopAnimation", stopAnimation},
            {"counter", counter}};
}

void CoinCounterHandler::Show(const std::string& text) {
    if (coinText) coinText->text = text;
}

void CoinCounterHandler::SetOldQuantity(double quantity) {
    oldQuantity = quantity;
    oldQuantityUnit = CommonFunctions::GetCoinQuantity(quantity);
}

void CoinCounterHandler::ShowCoinCounter() {
    if (MiniGameManager::IsInMiniGame() || stopAnimation) return;
    stopAnimation = true;
    // Set before the check on counter, so a request that arrives during a count moves the running
    // loop's target instead of starting another loop.
    newQuantityUnit = CommonFunctions::GetCoinQuantity(CoinManager::quantity);
    StartCoroutine(AnimationTimer());
    if (counter) return;
    counter = true;
    StartCoroutine(CounterLooper());
}

engine::Routine CoinCounterHandler::AnimationTimer() {
    co_await engine::WaitForSeconds(fireTime);
    stopAnimation = false;
}

// Picks the largest step strictly below the difference, or 1, so the count never overshoots. A
// difference of 25 goes 10, 10, then 1 five times; a difference of exactly 10 goes in ones.
int CoinCounterHandler::CountStep(int difference) {
    for (int step : {100000, 10000, 1000, 100, 10})
        if (difference > step) return step;
    return 1;
}

// The unit during the count is the old balance's; the last text takes the new balance's.
engine::Routine CoinCounterHandler::CounterLooper() {
    while (true) {
        co_await engine::WaitForSeconds(kStepSeconds);
        const int difference = newQuantityUnit - oldQuantityUnit;
        // Also ends the count at once when the new digits are smaller, as can happen when the
        // balance moves to a larger unit; the final text below still shows the right balance.
        if (difference <= 0) break;
        oldQuantityUnit += CountStep(difference);
        // The digit count of the old balance selects the unit, and it stays the same as the digits
        // climb.
        const int digits = static_cast<int>(SavedAmount::ToText(oldQuantity).size());
        Show(CommonFunctions::GetShowableCoinQuantity(oldQuantityUnit) +
             CommonFunctions::GetUnitByDigitCount(digits));
    }
    Show(CommonFunctions::GetShowableCoinWithUnit(CoinManager::quantity));
    counter = false;
}
