/*
 * Prepares a playfield for board tests in two stages. The constructor fills the static catalogue
 * and creates the session managers from the options; Build then creates the board and the box
 * maker, which leaves room to write saved data in between. The accessors go through singletons
 * without a null check, so they are for use after Build.
 */
#include "support/BoardWorld.h"

#include "playfield/BoxManager.h"

#include "app/scenes/PlayfieldBuilder.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarDrag.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "playfield/SingleParkLotController.h"
#include "session/CoinManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "session/SpeedBoosterManager.h"
#include "store/MemberShipManager.h"
#include "support/TopBarView.h"
#include "ui/GameHudController.h"
#include "ui/ParentsRepository.h"

namespace test {

BoardWorld::BoardWorld() : BoardWorld(Options{}) {}

BoardWorld::BoardWorld(const Options& options) : options_(options) {
    // Static, so it is set for each world; otherwise the race type of an earlier test would
    // remain.
    GameManager::enumRaceType = options.race;
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    world.Object("GameManager")->AddComponent<GameManager>()->isRunnningGame = options.restoredRacers;
    // The catalogue is static as well, and rows left by an earlier world would mix with these.
    CarRepository::cars.clear();
    for (size_t i = 0; i < options.cars.size(); ++i) {
        STRUCT_car row;
        // The index counts from 0 but the name from 1, so the first row is index 0, named Car 1.
        row.index = static_cast<int>(i);
        row.name = "Car " + std::to_string(i + 1);
        row.initialSpeed = row.movementSpeed = options.cars[i].speed;
        row.initialCoinEarning = row.coinEarning = options.cars[i].coinEarning;
        row.hexColor = "3366CC";
        CarRepository::cars.push_back(row);
    }
    CarRepository::carsLength = static_cast<int>(options.cars.size());
    // The top level reached is the last of the catalogue, 20 with the default options.
    CarRepository::lastFreeCar = CarRepository::carsLength;
    // Created before the level manager, whose current level is looked up in it.
    auto* levels = world.Object("LevelRepository")->AddComponent<LevelRepository>();
    world.Object("LevelManager")->AddComponent<LevelManager>()->currentLevel =
        levels->GetLevelByIndex(options.level);
    world.Object("MemberShipManager")->AddComponent<MemberShipManager>()->isMember = options.member;
    world.Object("SpeedBoosterManager")->AddComponent<SpeedBoosterManager>();
    world.Object("EarningBoosterManager")->AddComponent<EarningBoosterManager>();
    world.Object("CoinManager")->AddComponent<CoinManager>();
    TopBarWithTexts(world.Object("GameHudController"));
}

void BoardWorld::Build() {
    root = world.Object("Board");
    BuildPlayfield(*root);
    // The session's part of the scene drops the boxes; the board's tests need the box maker too.
    world.Object("BoxManager")->AddComponent<BoxManager>();
}

ParkingLotManager& BoardWorld::lot() const {
    return *ParkingLotManager::ins;
}

RacePathManager& BoardWorld::race() const {
    return *RacePathManager::ins;
}

RacePathLimitationManager& BoardWorld::places() const {
    return *RacePathLimitationManager::ins;
}

// The slot must exist, since the controller found is used unchecked.
std::string BoardWorld::Plate(int slot) const {
    return lot().GetSingleParkLotControllerBySlotIndex(slot)->PlateText();
}

// Matches the slot recorded as the vehicle's origin, not its position on screen. More than one
// entry means that vehicles share a slot.
std::vector<engine::GameObject*> BoardWorld::CarsOnSlot(int slot) const {
    std::vector<engine::GameObject*> cars;
    engine::GameObject* parent = ParentsRepository::ins->instantiatedCarsInParking.get();
    for (size_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* car = parent->GetChild(i);
        const auto* drag = car->GetComponent<CarDrag>();
        // Destroyed objects can still be listed under the parent, so they are skipped, as are
        // children without a CarDrag.
        if (!car->destroyed() && drag && drag->OriginSlotIndex() == slot) cars.push_back(car);
    }
    return cars;
}

}  // namespace test
