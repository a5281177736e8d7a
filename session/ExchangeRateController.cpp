/*
 * Keeps one exchange-rate upgrade registered and, when an upgrade is applied, has GoldManager set
 * its rate. The new level is not passed on.
 */
#include "session/ExchangeRateController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "session/GoldManager.h"
namespace {
engine::StaticReset reset([] { ExchangeRateController::ins = nullptr; });
}  // namespace

void ExchangeRateController::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    TycoonItemController::Awake();
}

void ExchangeRateController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ExchangeRateController::ApplyUpgrade(int) {
    if (GoldManager::ins) GoldManager::ins->SetExchangeRate();
}
