#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/StateDump.h"
#include "playfield/InsertionOrderedMap.h"
#include "playfield/RacePath.h"

class CarController;

// The vehicles on the race path, keyed by the slot of their parked copy, and the income estimate
// in coins per second that the top bar shows and offline earnings are based on.
//
// The estimate is always recomputed from the racing vehicles and the boosters in force, never
// scaled in place: scaling it by x2 / x0.5 and x5 / 0.2 as boosters start and end, mixed with
// recomputes that know nothing of the boosters, left it wrong (a fifth of the truth after an
// earning boost that outlived a recompute), and offline earnings with it.
class RacePathManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kLapSecondsAtSpeedOne = 60;
    static constexpr double kSpeedBoosterFactor = 2;
    static constexpr double kEarningBoosterFactor = 5;

    static inline RacePathManager* ins = nullptr;

    InsertionOrderedMap<int, engine::Ref<CarController>> carsInRace;
    double incomePerSec = 0;
    // Seconds one lap takes at lap speed 1.
    float carAnimationTime = static_cast<float>(kLapSecondsAtSpeedOne);
    // In this object's space.
    RacePath path;

    void AddToRace(int carIndex, int referSlotIndex);
    void RemoveFromRace(int slotIndex);
    // The estimate is recomputed from the racing vehicles; the level only names the change.
    void AddToEstimation(int carIndex);
    void ReduceFromEstimation(int carIndex);
    void CalculateCoinPerSec();
    void UpdateRaceCarsEarning();
    // Speed booster starts and ends.
    void Make_x2_CoinPerSec();
    void MakeNormalCoinEndOfX2();
    // Earning booster starts (or loads running) and ends.
    void Make_x5_CoinPerSec();
    void MakeNormalCoinPerSec();
    int GetCarInRace() const { return static_cast<int>(carsInRace.size()); }
    int GetCarQuantityInRaceByIndex(int carIndex) const;
    CarController* GetCarInSlot(int slotIndex) const;

    // Whole coins per second of one vehicle of that level at its current catalogue row.
    double EstimateOf(int carIndex) const;
    bool speedBoostInForce() const { return speedBoostInForce_; }
    bool earningBoostInForce() const { return earningBoostInForce_; }

    std::string StateName() const override { return "RacePathManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void RecalculateEstimation();
    void TakeBoostersInForce();
    void ShowEstimation() const;

    bool speedBoostInForce_ = false;
    bool earningBoostInForce_ = false;
};
