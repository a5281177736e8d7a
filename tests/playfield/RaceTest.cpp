/*
 * Follows a race from a vehicle's crossing of the end line to the coins it is paid, the count of
 * taken places, the income estimate and the state dump. After the first test, which checks the
 * crossing rule alone, each test builds a BoardWorld, sends vehicles with AddToRace and then moves
 * the world's clock or reads the managers. The managers are reached through their static ins
 * pointers and the coins through a static count, so they are shared by whatever runs on the board.
 * Lap times follow from one rule: a vehicle of speed s needs 60 / s seconds for a lap, and half of
 * that while its speed is doubled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/StateDump.h"
#include "engine/world/WorldText.h"
#include "playfield/CarController.h"
#include "playfield/EndpointController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "session/CoinManager.h"
#include "session/EarningBoosterManager.h"
#include "session/SpeedBoosterManager.h"
#include "support/BoardWorld.h"
#include "support/TestWorld.h"
#include "ui/GameHudController.h"
#include "ui/ParentsRepository.h"

namespace {

using test::BoardWorld;
using test::TestCar;

// A vehicle's level is its position in the list plus one, so cars[0] is what AddToRace(1, slot)
// sends. The list must reach up to the highest level a test sends.
BoardWorld::Options WithCars(std::vector<TestCar> cars, int level = 3) {
    BoardWorld::Options options;
    options.level = level;
    options.cars = std::move(cars);
    return options;
}

// What the boosters do to the race when they start and end.
void StartSpeedBooster() {
    // The loop reaches only the vehicles already racing. One sent later has to pick up the boost
    // as it joins, which BoostersDoubleTheSpeedAndMultiplyThePay relies on. Vehicles and income
    // estimate are boosted by separate calls, and both are needed to keep them in step.
    SpeedBoosterManager::ins->remainingTime = 150;
    SpeedBoosterManager::ins->isTimerRunning = true;
    for (const auto& [slot, car] : RacePathManager::ins->carsInRace) car->MakeCarsSpeedFaster();
    RacePathManager::ins->Make_x2_CoinPerSec();
}

// The estimate has a separate undo for each booster: MakeNormalCoinEndOfX2 belongs to the speed
// booster and MakeNormalCoinPerSec to the earning booster. Swapping them would undo the wrong
// factor.
void EndSpeedBooster() {
    SpeedBoosterManager::ins->remainingTime = 0;
    SpeedBoosterManager::ins->isTimerRunning = false;
    for (const auto& [slot, car] : RacePathManager::ins->carsInRace) car->MakeCarsSpeedNormal();
    RacePathManager::ins->MakeNormalCoinEndOfX2();
}

// The factor here is 5, on both the pay of a pass and the estimate; the speed booster's is 2.
void StartEarningBooster() {
    EarningBoosterManager::ins->remainingTime = 600;
    EarningBoosterManager::ins->isTimerRunning = true;
    for (const auto& [slot, car] : RacePathManager::ins->carsInRace) car->MakeCarsEarningIncrease();
    RacePathManager::ins->Make_x5_CoinPerSec();
}

void EndEarningBooster() {
    EarningBoosterManager::ins->remainingTime = 0;
    EarningBoosterManager::ins->isTimerRunning = false;
    for (const auto& [slot, car] : RacePathManager::ins->carsInRace) car->MakeCarsEarningNormal();
    RacePathManager::ins->MakeNormalCoinPerSec();
}

TEST(EndLine, APassIsACrossingBetweenTwoFrames) {
    test::TestWorld world;
    auto* line = world.Object("EndLine")->AddComponent<EndpointController>();
    struct Case {
        double at, from, to;
        int passes;
    };
    // A pass is a point at + n, for whole n, that lies after from and not after to. From 0.5 to
    // 2.6 the line at 0 is met at 1 and 2, so two passes; from 0.3 to 1.25 the line at 0.25 is
    // reached at 1.25, so one. Going backward, as from 1.5 to 1.2, counts none.
    const Case cases[] = {
        {0, 0, 0.5, 0},    // leaving the line is not a pass
        {0, 0.9, 1.0, 1},  // reaching it is
        {0, 1.0, 1.0, 0},  // standing on it is not
        {0, 0.99, 1.01, 1},   {0, 0.5, 2.6, 2}, {0.25, 0.1, 0.3, 1},  {0.25, 0.3, 1.2, 0},
        {0.25, 0.3, 1.25, 1}, {0, 1.5, 1.2, 0}, {0.25, 1.26, 1.9, 0}, {0.25, 1.24, 1.25, 1},
        {0, -0.5, 0.5, 1},    {0, 2.0, 2.5, 0}, {0, -1.0, -0.5, 0},
    };
    // The rows in a run with one kept count of laps, which then jumps between lines and laps.
    double kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << ": " << c.from << " -> " << c.to);
        line->lapPosition = c.at;
        EXPECT_EQ(line->PassesBetween(c.from, c.to), c.passes);
        // The same row must give the same count with and without the kept laps, whatever the row
        // before left in them.
        EXPECT_EQ(line->PassesBetween(c.from, c.to, &kept), c.passes);
    }
}

// Without the speed booster a new vehicle's first lap is a launch at double speed; from then on it
// laps in 60 / speed s and is paid its level's coins at every pass.
TEST(Racing, EachRacerIsPaidItsEarningOncePerLap) {
    // The laps last 60, 40 and 24 s, so the first passes fall at 30, 20 and 12 s.
    for (const TestCar car : {TestCar{60, 1}, TestCar{120, 1.5f}, TestCar{7, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << car.coinEarning << " at speed " << car.speed);
        BoardWorld board(WithCars({car}));
        board.Build();
        board.StartUp();
        // The count is static, so it is set back to zero for each vehicle of the loop.
        CoinManager::quantity = 0;
        board.race().AddToRace(1, 1);
        const double lap = 60 / car.speed;
        const double firstPass = lap / 2;
        double clock = 0;
        // Turns times since the send into the durations Advance takes. The times must not go
        // backward, or the duration would be negative.
        auto advanceTo = [&](double t) {
            board.world.Advance(t - clock);
            clock = t;
        };
        advanceTo(firstPass - 0.1);
        EXPECT_EQ(CoinManager::quantity, 0);
        // Each pass is bracketed by 0.1 s: the pay must be there just after it and unchanged until
        // just before the next. At speed 2.5 the passes fall at 12, 36, 60 and 84 s, and the 7
        // coins add up to 7, 14, 21 and 28.
        for (int pass = 1; pass <= 4; ++pass) {
            const double at = firstPass + (pass - 1) * lap;
            advanceTo(at + 0.1);
            EXPECT_EQ(CoinManager::quantity, pass * car.coinEarning) << "pass " << pass;
            advanceTo(at + lap - 0.1);
            EXPECT_EQ(CoinManager::quantity, pass * car.coinEarning) << "after pass " << pass;
        }
        EXPECT_FLOAT_EQ(board.race().GetCarInSlot(1)->AnimatorSpeed(), car.speed);
    }
}

TEST(Racing, TheFirstPassComesAfterOneFullLap) {
    BoardWorld board(WithCars({TestCar{10, 1}}));
    board.Build();
    board.StartUp();
    CoinManager::quantity = 0;
    board.race().AddToRace(1, 1);
    board.world.Frames(2);
    CarController* car = board.race().GetCarInSlot(1);
    EXPECT_FLOAT_EQ(car->AnimatorSpeed(), 2);
    // At the launch speed of 2 the lap takes 30 s, so 29.9 s leaves the vehicle just short of the
    // line and another 0.2 s takes it over. The same crossing pays the coins and brings the speed
    // down to 1.
    board.world.Advance(29.9);
    EXPECT_LT(car->LapPosition(), 1);
    EXPECT_EQ(CoinManager::quantity, 0);
    board.world.Advance(0.2);
    EXPECT_GE(car->LapPosition(), 1);
    EXPECT_EQ(CoinManager::quantity, 10);
    EXPECT_FLOAT_EQ(car->AnimatorSpeed(), 1);
}

TEST(Racing, EventRaceHasNoLaunchBoost) {
    BoardWorld::Options options = WithCars({TestCar{10, 1.5f}});
    options.race = ENUM_raceType::thunder;
    BoardWorld board(options);
    board.Build();
    board.StartUp();
    CoinManager::quantity = 0;
    board.race().AddToRace(1, 1);
    // At speed 1.5 a lap takes 40 s. A launch at double speed would have paid at 20 s, so an empty
    // purse at 39.8 s shows there was none.
    board.world.Advance(39.8);
    EXPECT_EQ(CoinManager::quantity, 0);
    EXPECT_FLOAT_EQ(board.race().GetCarInSlot(1)->AnimatorSpeed(), 1.5f);
    board.world.Advance(0.4);
    EXPECT_EQ(CoinManager::quantity, 10);
}

TEST(Racing, AVehicleStandingOnTheLineIsNotPaid) {
    BoardWorld board(WithCars({TestCar{10, 1}}));
    board.Build();
    board.StartUp();
    board.race().AddToRace(1, 1);
    board.world.Frames(2);
    CarController* car = board.race().GetCarInSlot(1);
    // Set after the first frames, so it replaces the launch speed already in force. Two minutes
    // without movement would pay twice if passes were counted by time instead of by position.
    car->SetMovementSpeed(0);
    board.world.Advance(120);
    EXPECT_EQ(CoinManager::quantity, 0);
    car->SetMovementSpeed(1);
    // 61 s at speed 1 is enough for one whole lap and too short for a second.
    board.world.Advance(61);
    EXPECT_EQ(CoinManager::quantity, 10);
}

TEST(Racing, BoostersDoubleTheSpeedAndMultiplyThePay) {
    BoardWorld board(WithCars({TestCar{10, 1}}));
    board.Build();
    board.StartUp();
    // Past the late start, whose earning-booster load would end a boost that was never saved.
    board.world.Advance(0.5);
    StartSpeedBooster();
    StartEarningBooster();
    board.race().AddToRace(1, 1);
    board.world.Frames(2);
    CarController* car = board.race().GetCarInSlot(1);
    // The launch and the speed booster do not stack: the speed is 2 here, not 4.
    EXPECT_FLOAT_EQ(car->AnimatorSpeed(), 2);
    EXPECT_EQ(car->GetCoinEarning(), 50);
    board.world.Advance(30 + 30 + 0.1);  // two laps at double speed
    EXPECT_EQ(CoinManager::quantity, 2 * 50);
    EndSpeedBooster();
    EndEarningBooster();
    EXPECT_FLOAT_EQ(car->AnimatorSpeed(), 1);
    EXPECT_EQ(car->GetCoinEarning(), 10);
    // The vehicle is already just past the line, so 60 s at normal speed bring exactly one more
    // pass, paid at the normal 10.
    board.world.Advance(60);
    EXPECT_EQ(CoinManager::quantity, 2 * 50 + 10);
}

TEST(Racing, RestoredRacersStartSpreadOverTheLap) {
    BoardWorld::Options options = WithCars({TestCar{10, 1}});
    options.restoredRacers = true;
    BoardWorld board(options);
    board.Build();
    board.StartUp();
    // Seeded after start-up and right before the sends, so nothing drawn during start-up can shift
    // the sequence.
    engine::Random::InitState(11);
    for (int slot : {1, 2, 3}) board.race().AddToRace(1, slot);
    board.world.Frames(1);
    std::set<double> starts;
    for (int slot : {1, 2, 3}) {
        const double start = board.race().GetCarInSlot(slot)->LapPosition();
        EXPECT_GE(start, 0);
        EXPECT_LT(start, 1);
        starts.insert(start);
    }
    // A set drops equal values, so a size of 3 means no two racers share a start.
    EXPECT_EQ(starts.size(), 3u);
}

TEST(Racing, OneCoinTextForRacersPassingTogetherButAllArePaid) {
    BoardWorld board(WithCars({TestCar{10, 1}}));
    board.Build();
    board.StartUp();
    board.race().AddToRace(1, 1);
    board.race().AddToRace(1, 2);
    // Both vehicles launch together at double speed and cross the line together at 30 s. Each is
    // paid 10, while the text and the particles are shown once for the pair.
    board.world.Advance(30.2);
    EXPECT_EQ(CoinManager::quantity, 20);
    EXPECT_EQ(EndpointController::ins->coinIndicatorsShown(), 1);
    EXPECT_EQ(EndpointController::ins->coinParticlesShown(), 1);
}

TEST(RacePlaces, CountTextFollowsSendsAndRemovals) {
    BoardWorld board;  // level 1: two places
    board.Build();
    board.world.Advance(0.15);
    RacePathLimitationManager& places = board.places();
    // Reads the text drawn on the board. The steps compare it with StatisticText as well, so a
    // count that changes without the sign being redrawn is caught.
    auto shown = [&] { return places.InstantiatedStatistic->GetComponent<engine::WorldText>()->text; };
    EXPECT_EQ(shown(), "(0/2)");
    struct Step {
        const char* what;
        std::function<void()> run;
        const char* text;
        int capacity;
    };
    RacePathManager& race = board.race();
    // The steps run in a row on one race, so each expected text depends on the ones before it. The
    // text is taken over total and the capacity is what is left: (1/2) leaves 1. Sending into a
    // taken slot and recalling an empty one must change nothing.
    const std::vector<Step> steps = {
        {"send 1", [&] { race.AddToRace(1, 1); }, "(1/2)", 1},
        {"send 1 again", [&] { race.AddToRace(1, 1); }, "(1/2)", 1},
        {"send 2", [&] { race.AddToRace(2, 2); }, "(2/2)", 0},
        {"recall 3, which does not race", [&] { race.RemoveFromRace(3); }, "(2/2)", 0},
        {"recall 1", [&] { race.RemoveFromRace(1); }, "(1/2)", 1},
        {"recall 2", [&] { race.RemoveFromRace(2); }, "(0/2)", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(shown(), step.text);
        EXPECT_EQ(places.StatisticText(), step.text);
        EXPECT_EQ(places.GetRacePathCapacity(), step.capacity);
    }
    EXPECT_EQ(race.GetCarInRace(), 0);
}

TEST(RacePlaces, MembersGetTwoMorePlacesAndTheLightsRunWhileNoneIsTaken) {
    BoardWorld::Options options;
    options.level = 5;
    options.member = true;
    BoardWorld board(options);
    board.Build();
    board.world.Advance(0.15);
    RacePathLimitationManager& places = board.places();
    EXPECT_EQ(places.StatisticText(), "(0/8)");
    board.world.Advance(1.2);
    // Which sign is on at a given moment is not fixed here, so it is enough that some sign is not
    // unlit.
    bool running = false;
    for (size_t i = 0; i < places.signs.size(); ++i)
        running |= places.LookOf(i) != RacePathLimitationManager::unlit;
    EXPECT_TRUE(running);

    board.race().AddToRace(1, 1);
    // One racer must stop the running lights: after 2 s only the first sign is lit and the others
    // are dark.
    board.world.Advance(2);
    EXPECT_EQ(places.StatisticText(), "(1/8)");
    EXPECT_EQ(places.LookOf(0), RacePathLimitationManager::lit);
    for (size_t i = 1; i < places.signs.size(); ++i)
        EXPECT_EQ(places.LookOf(i), RacePathLimitationManager::unlit);

    // A rebuild for a level up lights one place per vehicle still racing.
    places.GenerateACompleteStatistic(true);
    EXPECT_EQ(places.StatisticText(), "(1/8)");
    EXPECT_EQ(places.LookOf(0), RacePathLimitationManager::lit);
}

struct EstimateCase {
    double coinEarning;
    float speed;
    bool earning, speedBoost;
    double estimate;
    const char* text;
};

TEST(IncomeEstimate, WholeCoinsPerSecondWithTheBoostersInForce) {
    // The income is rounded down before the boosters multiply it. 100 coins at speed 1.5 come
    // every 40 s, which is 2.5 and counts as 2; both boosters make that 20, not 25. 10 coins give
    // 0.25 and show as 0.
    const EstimateCase cases[] = {
        {10, 1.5f, false, false, 0, "0/sec"},  {100, 1.5f, false, false, 2, "2/sec"},
        {100, 1.5f, true, true, 20, "20/sec"}, {100, 1.5f, true, false, 10, "10/sec"},
        {100, 1.5f, false, true, 4, "4/sec"},  {60, 1, false, false, 1, "1/sec"},
    };
    for (const EstimateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coinEarning << " at " << c.speed << (c.earning ? " x5" : "")
                                        << (c.speedBoost ? " x2" : ""));
        BoardWorld board(WithCars({TestCar{c.coinEarning, c.speed}}));
        board.Build();
        board.StartUp();
        // The boosters start before the send, so the estimate made on joining must include them.
        // No row ends them, so a new board has to begin without: the fourth row expects 10 right
        // after the third ran both.
        if (c.earning) StartEarningBooster();
        if (c.speedBoost) StartSpeedBooster();
        board.race().AddToRace(1, 1);
        EXPECT_EQ(board.race().incomePerSec, c.estimate);
        EXPECT_EQ(GameHudController::ins->coinEstimation->text, c.text);
        board.race().RemoveFromRace(1);
        EXPECT_EQ(board.race().incomePerSec, 0);
    }
}

// A recompute while the earning booster runs used to drop its x5, and its end then divided the
// estimate by 5 all the same.
TEST(IncomeEstimate, ARecomputeDuringABoostKeepsTheBoost) {
    BoardWorld board(WithCars({TestCar{100, 1.5f}}));
    board.Build();
    board.StartUp();
    board.race().AddToRace(1, 1);
    StartEarningBooster();
    EXPECT_EQ(board.race().incomePerSec, 10);
    board.race().CalculateCoinPerSec();
    EXPECT_EQ(board.race().incomePerSec, 10);
    EndEarningBooster();
    EXPECT_EQ(board.race().incomePerSec, 2);
}

// Runs random sends, recalls, boosts and recomputes beside a small model, the racing map and two
// flags. After each step the estimate must equal one worked out afresh from the model, so an error
// left by any order of operations shows at the step that made it.
TEST(IncomeEstimate, AnySequenceOfBoostsEndsOnAFreshRecompute) {
    // Unboosted, these are worth 1, 2, 0, 5, 45 and 150000 coins per second, so the sum covers a
    // racer that adds nothing and one that outweighs the rest.
    const std::vector<TestCar> cars = {{60, 1},      {100, 1.5f},  {10, 1.5f},
                                       {250, 1.25f}, {999, 2.75f}, {3e6, 3}};
    BoardWorld board(WithCars(cars, 5));
    board.Build();
    board.StartUp();
    RacePathManager& race = board.race();
    std::mt19937 draw(1234);
    std::map<int, int> racing;  // slot -> level
    bool speedOn = false, earningOn = false;
    for (int step = 0; step < 400; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 6)(draw);
        const int slot = std::uniform_int_distribution<int>(1, 6)(draw);
        const int level = std::uniform_int_distribution<int>(1, static_cast<int>(cars.size()))(draw);
        switch (op) {
            case 0:
                // The flags let a booster start only when it is off and end only when it is on, so
                // the helpers run in pairs.
                if (!speedOn) StartSpeedBooster();
                speedOn = true;
                break;
            case 1:
                if (speedOn) EndSpeedBooster();
                speedOn = false;
                break;
            case 2:
                if (!earningOn) StartEarningBooster();
                earningOn = true;
                break;
            case 3:
                if (earningOn) EndEarningBooster();
                earningOn = false;
                break;
            case 4:
                // A taken slot keeps the vehicle it has, so the draw is skipped and the map keeps
                // the first level too.
                if (!racing.count(slot)) {
                    race.AddToRace(level, slot);
                    racing[slot] = level;
                }
                break;
            case 5:
                // Called for empty slots as well; neither the race nor the map may change then.
                race.RemoveFromRace(slot);
                racing.erase(slot);
                break;
            case 6:
                race.CalculateCoinPerSec();
                break;
        }
        double expected = 0;
        // Each racer is rounded down on its own before the sum: two vehicles of 100 coins at speed
        // 1.5 give 2 + 2 = 4, not the 5 their unrounded shares add up to.
        for (const auto& [s, l] : racing)
            expected += std::floor(cars[l - 1].coinEarning / (60.0f / cars[l - 1].speed));
        expected *= (earningOn ? 5 : 1) * (speedOn ? 2 : 1);
        // Both sides are whole numbers well within a double's exact range, so they can be compared
        // without a tolerance.
        ASSERT_EQ(race.incomePerSec, expected) << "step " << step << " op " << op;
    }
}

TEST(RacePath, CountsRacersOfALevelAndKeepsOneVehiclePerSlot) {
    BoardWorld board(WithCars(std::vector<TestCar>(10, TestCar{60, 1})));
    board.Build();
    board.StartUp();
    RacePathManager& race = board.race();
    race.AddToRace(7, 3);
    race.AddToRace(7, 9);
    race.AddToRace(2, 4);
    EXPECT_EQ(race.GetCarQuantityInRaceByIndex(7), 2);
    // Slot 3 already holds a level 7 vehicle, so this send is refused: the slot keeps level 7, the
    // count stays at 3, and no extra object is left under the race parent after a frame.
    race.AddToRace(5, 3);
    board.world.Frames(1);
    EXPECT_EQ(race.GetCarInRace(), 3);
    EXPECT_EQ(race.GetCarInSlot(3)->carIndex, 7);
    EXPECT_EQ(ParentsRepository::ins->instantiatedCardInRace->childCount(), 3u);
}

}  // namespace

namespace {

TEST(BoardState, DumpShowsSlotsRacersPlacesAndEstimate) {
    BoardWorld board(WithCars({TestCar{100, 1.5f}}, 1));
    board.Build();
    board.StartUp();
    // The lot comes first here and the level second, the reverse of AddToRace(level, slot) below.
    // The dump shows it as lot 2 holding level 1.
    board.lot().InstantiateAndAddToUsed(2, 1);
    board.lot().AddUndraggableCar(2, true);
    board.race().AddToRace(1, 2);
    const nlohmann::json state = engine::StateDump::Collect();
    EXPECT_EQ(state["ParkingLotManager"]["usedParkingLot"], nlohmann::json::parse(R"({"2":1})"));
    EXPECT_EQ(state["ParkingLotManager"]["undraggableCarsByLotIndex"],
              nlohmann::json::parse(R"({"2":true})"));
    EXPECT_EQ(state["ParkingLotManager"]["freeParkingLotIndexes"], nlohmann::json::parse("[1,3,4]"));
    EXPECT_EQ(state["RacePathManager"]["carsInRace"][0]["slot"], 2);
    // 100 coins every 40 s is 2.5, rounded down to 2.
    EXPECT_EQ(state["RacePathManager"]["incomePerSec"], 2);
    EXPECT_EQ(state["RacePathLimitationManager"]["statistic"], "(1/2)");
    EXPECT_EQ(state["RacePathLimitationManager"]["capacity"], 1);
}

}  // namespace
