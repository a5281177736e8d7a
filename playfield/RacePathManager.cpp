/*
 * Keeps the vehicles in the race, keyed by the slot each came from, and the income per second they
 * are expected to earn. Adding or removing one changes the map first, then the estimate and then
 * the race signs, because the estimate is summed from the map. Boosters are held as two flags that
 * the sum reads, so starting or ending one only sets a flag and sums again.
 */
#include "playfield/RacePathManager.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/CommonFunctions.h"
#include "playfield/CarController.h"
#include "playfield/CarRepository.h"
#include "playfield/CarTemplates.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/RacePathLimitationManager.h"
#include "session/EarningBoosterManager.h"
#include "session/SpeedBoosterManager.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "ui/GameHudController.h"
#include "ui/ParentsRepository.h"

namespace {
engine::StaticReset reset([] { RacePathManager::ins = nullptr; });
}  // namespace

void RacePathManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    TakeBoostersInForce();
    if (GameHudController::ins) GameHudController::ins->SetCoinEstimation("0");
}

void RacePathManager::Start() {
    carAnimationTime = static_cast<float>(kLapSecondsAtSpeedOne);
    // Asked again because a booster manager that didn't exist yet during Awake may be there by
    // now.
    TakeBoostersInForce();
}

// The boosters tell their starts and ends; this covers the ones already running when the race
// path appears.
void RacePathManager::TakeBoostersInForce() {
    speedBoostInForce_ = SpeedBoosterManager::ins && SpeedBoosterManager::ins->isTimerRunning;
    earningBoostInForce_ = EarningBoosterManager::ins && EarningBoosterManager::ins->isTimerRunning;
}

void RacePathManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void RacePathManager::AddToRace(int carIndex, int referSlotIndex) {
    // A slot races once: a second vehicle would pay and light a place of its own.
    if (carsInRace.ContainsKey(referSlotIndex)) return;
    if (carIndex < 1) {
        engine::Debug::LogWarning("No vehicle of level " + std::to_string(carIndex) + " can race from slot " +
                                  std::to_string(referSlotIndex));
        return;
    }
    engine::GameObject* parent =
        ParentsRepository::ins ? ParentsRepository::ins->instantiatedCardInRace.get() : nullptr;
    engine::GameObject* car = engine::GameObject::Instantiate(CarTemplates::RacingCar(carIndex), parent);
    const ImportantPointsRepository* points = ImportantPointsRepository::ins;
    if (points && points->raceStartPoint)
        car->transform().SetPosition(points->raceStartPoint->transform().position());
    car->transform().SetEulerZ(0);
    // The vehicle must be in the map before the estimate is summed, or its income would be left
    // out.
    carsInRace.Add(referSlotIndex, car->GetComponent<CarController>());
    AddToEstimation(carIndex);
    if (RacePathLimitationManager::ins) RacePathLimitationManager::ins->TurnOnLastSign();
}

// A slot that isn't racing is ignored, so no sign goes dark for it. An entry whose vehicle object
// is already gone still gives its place back.
void RacePathManager::RemoveFromRace(int slotIndex) {
    const engine::Ref<CarController>* entry = carsInRace.TryGet(slotIndex);
    if (!entry) return;
    // The entry points into the map, so it has to be read before Remove.
    const int carIndex = *entry ? (*entry)->carIndex : 0;
    if (CarController* car = entry->get()) car->BackToReferenceSlot();
    carsInRace.Remove(slotIndex);
    ReduceFromEstimation(carIndex);
    if (RacePathLimitationManager::ins) RacePathLimitationManager::ins->TurnOffLastSign();
}

// Coins per second of one vehicle, rounded down. As an example, with a lap time of 6 at speed one,
// a speed of 2 gives 3 seconds a lap, and 10 coins a lap then count as 3 a second.
double RacePathManager::EstimateOf(int carIndex) const {
    const STRUCT_car row = CarRepository::GetCarByIndex(carIndex);
    // A vehicle that doesn't move earns nothing, and this also avoids dividing by a zero speed.
    if (row.movementSpeed <= 0) return 0;
    const float lapSeconds = carAnimationTime / row.movementSpeed;
    return std::floor(row.coinEarning / lapSeconds);
}

// The sum is made from scratch each time, so boosters can't pile up and rounding can't drift. Each
// vehicle's share is rounded down before the factors apply, and with both boosters running the two
// factors multiply.
void RacePathManager::RecalculateEstimation() {
    double sum = 0;
    for (const auto& [slot, car] : carsInRace)
        if (car) sum += EstimateOf(car->carIndex);
    if (earningBoostInForce_) sum *= kEarningBoosterFactor;
    if (speedBoostInForce_) sum *= kSpeedBoosterFactor;
    incomePerSec = sum;
    ShowEstimation();
}

void RacePathManager::ShowEstimation() const {
    if (GameHudController::ins)
        GameHudController::ins->SetCoinEstimation(CommonFunctions::GetShowableCoinWithUnit(incomePerSec));
}

// The level passed in isn't needed, since the new vehicle is already in the map.
void RacePathManager::AddToEstimation(int) {
    RecalculateEstimation();
}

void RacePathManager::ReduceFromEstimation(int) {
    RecalculateEstimation();
}

void RacePathManager::CalculateCoinPerSec() {
    RecalculateEstimation();
}

// The raise is taken from the initial earning and not from the present one, so raises don't
// compound: 100 coins at 20 percent give 120, and a later 50 percent gives 150, not 180.
void RacePathManager::UpdateRaceCarsEarning() {
    const int percentage = RaceEarningIncreaseRepository::ins
                               ? RaceEarningIncreaseRepository::ins->GetCurrenItem().percentage
                               : 0;
    for (const auto& [slot, car] : carsInRace)
        if (car)
            car->SetCoinEarning(CarRepository::GetCarByIndex(car->carIndex).initialCoinEarning *
                                (1 + percentage / 100.0));
}

// Calling this twice has no further effect, because a flag is set and nothing is multiplied in
// place.
void RacePathManager::Make_x2_CoinPerSec() {
    speedBoostInForce_ = true;
    RecalculateEstimation();
}

void RacePathManager::MakeNormalCoinEndOfX2() {
    speedBoostInForce_ = false;
    RecalculateEstimation();
}

// Independent of the speed flag: ending one booster leaves the other in the sum.
void RacePathManager::Make_x5_CoinPerSec() {
    earningBoostInForce_ = true;
    RecalculateEstimation();
}

void RacePathManager::MakeNormalCoinPerSec() {
    earningBoostInForce_ = false;
    RecalculateEstimation();
}

// Entries whose vehicle has been destroyed aren't counted, so this can be lower than the size of
// the map.
int RacePathManager::GetCarQuantityInRaceByIndex(int carIndex) const {
    int count = 0;
    for (const auto& [slot, car] : carsInRace)
        if (car && car->carIndex == carIndex) ++count;
    return count;
}

// Null means either that the slot isn't racing or that its vehicle no longer exists.
CarController* RacePathManager::GetCarInSlot(int slotIndex) const {
    const engine::Ref<CarController>* entry = carsInRace.TryGet(slotIndex);
    return entry ? entry->get() : nullptr;
}

nlohmann::json RacePathManager::DumpState() const {
    nlohmann::json racers = nlohmann::json::array();
    for (const auto& [slot, car] : carsInRace) {
        if (!car) continue;
        racers.push_back({{"slot", slot},
                          {"carIndex", car->carIndex},
                          {"speed", car->AnimatorSpeed()},
                          {"coinEarning", car->GetCoinEarning()},
                          {"laps", car->LapPosition()}});
    }
    return {{"carsInRace", racers},
            {"incomePerSec", incomePerSec},
            {"speedBoostInForce", speedBoostInForce_},
            {"earningBoostInForce", earningBoostInForce_}};
}
