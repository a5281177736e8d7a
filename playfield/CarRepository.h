#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "playfield/ENUM_itemState.h"
#include "playfield/STRUCT_car.h"
#include "playfield/STRUCT_order.h"
#include "session/ENUM_raceType.h"

// The vehicle catalogue: per-level vehicle data, the highest unlocked level, the coin purchase
// counts and the shop state of every level. Levels are 1-based everywhere outside the table.
// The data is class-level so every component reads it without the instance; each scene's
// catalogue replaces the tables when it is created.
class CarRepository : public engine::Component, public engine::StateSource {
  public:
    static inline CarRepository* ins = nullptr;
    static inline std::vector<STRUCT_car> cars;
    static inline std::vector<STRUCT_order> carOrder;
    static inline int lastFreeCar = 1;
    static inline int carsLength = 0;

    // Resource paths of the two tables, set by the scene builder.
    std::string carAssetsUrl;
    std::string carOrderAssetsUrl;
    ENUM_raceType gameType = ENUM_raceType::central;
    bool checkedCarsState = false;

    // Out of range (<= 0 or > carsLength) gives the first row.
    static STRUCT_car GetCarByIndex(int carIndex);
    static const std::vector<STRUCT_car>& GetAllCars() { return cars; }
    static int GetCarsLength() { return carsLength; }
    static int GetLastFreeCar() { return lastFreeCar; }
    // An event race fields its own vehicles (the event tables and pictures), not the hangar's.
    static bool EventVehicles();
    static STRUCT_order GetGift();
    static STRUCT_car GetButtonCar();
    static STRUCT_car GetVideoButtonCar();
    // The highest level sold for diamonds, or a record with index -1.
    static STRUCT_car GetLastByDiamondCar();
    static void AddToBeingBought(int carIndex);

    // The shop state of row `row` (0-based) when `lastFree` is the highest unlocked level of a
    // table of `length` rows.
    static ENUM_itemState ItemStateFor(int row, int lastFree, int length);

    void SetLastFreeCar(int i);
    void SetItemState();
    engine::Routine CheckForCarShopTag();
    void LoadCarLatestCosts();
    void SaveCarLatestCosts();
    void IncreaseCurrentCarsEarning();
    void UpdateCarsSpeed();
    void MemberShipCarsSpeed();

    std::string StateName() const override { return "CarRepository"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static int ClampedLevel(int level);
    static const STRUCT_order& OrderRow(int row);
    static int RaceEarningPercentage();
    static int TycoonSpeedLevel();
    static bool IsMember();

    void LoadTables();
    std::string TableText(const std::string& resourcePath) const;
    void FillTemplates();
    void LoadBeingBoughtQuantities();
    void ApplySavedEarningsAndSpeeds();
    void ShowShopFreeTagIfVideoAvailable();
};
