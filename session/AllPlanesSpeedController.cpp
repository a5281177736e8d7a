/*
 * Puts a new level of the speed upgrade into effect: it becomes a percentage for the racing cars,
 * then the repository, the display, the shop list and the coin rate are refreshed. Partners that
 * do not exist are skipped.
 */
#include "session/AllPlanesSpeedController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/CarController.h"
#include "playfield/CarRepository.h"
#include "playfield/RacePathManager.h"
#include "session/TycoonBoosterManager.h"
#include "ui/AllPlanesSpeedHudController.h"
#include "ui/ShopGuiController.h"

namespace {
engine::StaticReset reset([] { AllPlanesSpeedController::ins = nullptr; });
}  // namespace

void AllPlanesSpeedController::Awake() {
    // A duplicate leaves before the base class wakes, so only the claiming instance is set up.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    TycoonItemController::Awake();
}

void AllPlanesSpeedController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void AllPlanesSpeedController::ApplyUpgrade(int newLevel) {
    const int percentage =
        static_cast<int>(TycoonBoosterManager::CalculatePercentage(newLevel, GetIncreaseValue())[1]);
    if (RacePathManager::ins)
        for (const auto& [slot, car] : RacePathManager::ins->carsInRace)
            if (car) car->MakeCarsSpeedFaster(percentage);
    if (CarRepository::ins) CarRepository::ins->UpdateCarsSpeed();
    if (auto* hud = AllPlanesSpeedHudController::ins) hud->StartCoroutine(hud->SetAllPlanesSpeedHud());
    // Past this level the cars and the display are still updated, but the shop list and coin rate
    // are not.
    if (newLevel > kLastBuyableLevel) return;
    if (ShopGuiController::ins) {
        ShopGuiController::ins->ClearShopList();
        ShopGuiController::ins->FillCarShopItems();
    }
    if (RacePathManager::ins) RacePathManager::ins->CalculateCoinPerSec();
}
