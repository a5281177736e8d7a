/*
 * Turns the all-planes upgrade level into a percentage when the scene starts, applies it to each
 * car in the race and then has the car repository update its speeds. Awake and OnDestroy keep the
 * shared instance pointer.
 */
#include "ui/AllPlanesSpeedHudController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/CarController.h"
#include "playfield/CarRepository.h"
#include "playfield/RacePathManager.h"
#include "session/TycoonBoosterManager.h"

namespace {
engine::StaticReset reset([] { AllPlanesSpeedHudController::ins = nullptr; });
}  // namespace

void AllPlanesSpeedHudController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void AllPlanesSpeedHudController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void AllPlanesSpeedHudController::Start() {
    // Without a booster manager the level counts as 0. Level 4 passes 3 * 4 = 12 to each car.
    const int level = TycoonBoosterManager::ins ? TycoonBoosterManager::ins->allPlanesSpeedCurrentLevel : 0;
    if (RacePathManager::ins)
        for (const auto& [slot, car] : RacePathManager::ins->carsInRace)
            if (car) car->MakeCarsSpeedFaster(kPercentPerLevel * level);
    if (CarRepository::ins) CarRepository::ins->UpdateCarsSpeed();
}

engine::Routine AllPlanesSpeedHudController::SetAllPlanesSpeedHud() {
    co_await engine::WaitForSeconds(0.3);
}
