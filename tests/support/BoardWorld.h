#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "session/ENUM_raceType.h"
#include "support/TestWorld.h"

class ParkingLotManager;
class RacePathManager;
class RacePathLimitationManager;

namespace test {

// One vehicle level of the test catalogue.
struct TestCar {
    double coinEarning = 60;
    float speed = 1;
};

// The board as the main scene builds it, on a test catalogue, with the session managers it reads.
// The shipped level and lot tables are used. Nothing starts until the test advances time; the
// lot is built 0.5 s in.
class BoardWorld {
  public:
    struct Options {
        int level = 1;
        bool member = false;
        ENUM_raceType race = ENUM_raceType::central;
        bool restoredRacers = false;  // vehicles placed at start-up spread over the lap
        std::vector<TestCar> cars = std::vector<TestCar>(20, TestCar{});
    };

    BoardWorld();
    explicit BoardWorld(const Options& options);

    // The board is built; call after preparing saved data.
    void Build();
    // Up to the end of the lot's start-up.
    void StartUp() { world.Advance(0.6); }

    TestWorld world;
    engine::GameObject* root = nullptr;

    ParkingLotManager& lot() const;
    RacePathManager& race() const;
    RacePathLimitationManager& places() const;
    // The plate shown on a slot of the lot instance.
    std::string Plate(int slot) const;
    // Parked vehicle objects standing on the slot.
    std::vector<engine::GameObject*> CarsOnSlot(int slot) const;

  private:
    Options options_;
};

}  // namespace test
