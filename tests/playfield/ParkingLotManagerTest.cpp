/*
 * Exercises the bookkeeping of a parking lot on a simulated board whose clock the tests move by
 * hand. Vehicles live in two slot-keyed maps, one giving the level on a slot and one marking
 * racing slots, beside lists of free and boxed slots. The tests check that these agree with each
 * other and with the cars and plates on the board. At start-up, saved text is loaded into the maps
 * first and the lot is filled from them afterwards. Later groups cover slot changes, placing and
 * removing vehicles, rebuilding the lot, and saving, which is skipped while nothing has changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarCounter.h"
#include "playfield/CarDrag.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "session/GameManager.h"
#include "store/MemberShipManager.h"
#include "support/BoardWorld.h"

namespace {

using test::BoardWorld;

const std::string kCarsKey = "CarsInTheParkingLot";
const std::string kRacingKey = "UndraggableCarsInParkingLotIndex";
constexpr const char* kNotInLot = "CUSTOM ERROR! slot index is not in parking lots!";

BoardWorld::Options AtLevel(int level, bool member = false) {
    BoardWorld::Options options;
    options.level = level;
    options.member = member;
    return options;
}

void SaveBoard(const std::string& cars, const std::string& racing) {
    UplayerPrefs::SetString(RaceKey(ENUM_prefsKeys::CarsInTheParkingLot), cars);
    UplayerPrefs::SetString(RaceKey(ENUM_prefsKeys::UndraggableCarsInParkingLotIndex), racing);
}

// A board whose saved state is loaded by the session start, then built and started.
void StartWithSaved(BoardWorld& board, const std::string& cars, const std::string& racing) {
    SaveBoard(cars, racing);
    board.Build();
    // Has to run before StartUp, because the delayed lot building places what the maps hold by
    // then.
    board.lot().LoadDraggableAndUndraggableCarsInTheParking();
    board.StartUp();
}

// Comparing as text also pins the order of the entries, which a lookup slot by slot would miss.
std::string Used(const ParkingLotManager& lot) {
    return ParkingLotManager::CarsToJson(lot.usedParkingLot);
}

std::string Racing(const ParkingLotManager& lot) {
    return ParkingLotManager::RacingToJson(lot.undraggableCarsByLotIndex);
}

// Catches runtime_error alone, so another kind of exception escapes and fails the test. An empty
// result means that the call did not throw.
template <class F>
std::string ErrorOf(F call) {
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

// A racing vehicle leaves a faded car on its slot that cannot be dragged. The car must carry both
// components; the exact comparison works because 0.5 has an exact float value.
bool IsGhost(const engine::GameObject& car) {
    const auto* drag = car.GetComponent<CarDrag>();
    return !drag->isDraggable && car.GetComponent<ParkedCarController>()->color.a == 0.5f;
}

// Spells out the steps of StartWithSaved to look at the board before the build: at 0.4 s there is
// no lot, at 0.6 s the lot and its vehicles are there.
TEST(ParkingLotManagerStartUp, BuildsTheLotHalfASecondInAndPlacesTheSavedVehicles) {
    BoardWorld board(AtLevel(8, true));
    SaveBoard(R"({"2":5,"7":3,"1":2,"30":4})", R"({"7":true})");
    board.Build();
    board.lot().LoadDraggableAndUndraggableCarsInTheParking();
    board.world.Advance(0.4);
    EXPECT_FALSE(board.lot().currentInstantiatedParking);
    EXPECT_FALSE(board.lot().isLoadedCar);

    board.world.Advance(0.2);
    ParkingLotManager& lot = board.lot();
    ASSERT_TRUE(lot.currentInstantiatedParking);
    EXPECT_TRUE(lot.isLoadedCar);
    // A member at level 8 has the level-10 lot and 11 + 2 usable slots.
    EXPECT_EQ(lot.currentParking.level, 10);
    EXPECT_EQ(lot.GetParkingSlotCount(), 13);
    // Slot 30 lies beyond them and is dropped.
    EXPECT_EQ(Used(lot), R"({"2":5,"7":3,"1":2})");
    EXPECT_EQ(lot.freeParkingLotIndexes, (std::vector<int>{3, 4, 5, 6, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(board.Plate(2), "5");
    EXPECT_EQ(board.Plate(7), "3");
    EXPECT_EQ(board.Plate(3), "-");
    for (int slot : {1, 2, 7}) EXPECT_EQ(board.CarsOnSlot(slot).size(), 1u) << slot;
    EXPECT_TRUE(IsGhost(*board.CarsOnSlot(7)[0]));
    EXPECT_FALSE(IsGhost(*board.CarsOnSlot(2)[0]));
    EXPECT_EQ(board.race().GetCarInRace(), 1);
    EXPECT_EQ(board.places().StatisticText(), "(1/10)");

    // Vehicles restored at start-up are not counted again; a vehicle placed later is.
    EXPECT_EQ(CarCounter::ins->GetCountCarByIndex(5, 0), 0);
    lot.GenerateButtonCar(5, 0);
    EXPECT_EQ(CarCounter::ins->GetCountCarByIndex(5, 0), 1);
}

TEST(ParkingLotManagerStartUp, NonMemberVehiclesBeyondTheSlotCountMoveOrReplaceTheLowest) {
    BoardWorld board(AtLevel(1));
    // Level 1 has four usable slots. When saved slot 7 (level 5) is handled, slots 1 to 4 hold 3,
    // 1, 2 and 4, so the 1 on slot 2 gives way. For slot 8 the lowest is then 2, which is not
    // below its own level 1.
    StartWithSaved(board, R"({"1":3,"5":2,"6":4,"2":1,"7":5,"8":1})", R"({"5":true})");
    ParkingLotManager& lot = board.lot();
    // 5 and 6 take the free slots 3 and 4, 7 replaces the level-1 vehicle of slot 2, and 8 (level
    // 1, nothing lower) stays above the count and is not placed.
    EXPECT_EQ(Used(lot), R"({"1":3,"2":5,"3":2,"4":4})");
    // The racing mark travels with its vehicle from saved slot 5 to slot 3.
    EXPECT_EQ(Racing(lot), R"({"3":true})");
    EXPECT_TRUE(lot.IsParkingFull());
    EXPECT_EQ(board.race().GetCarInRace(), 1);
    EXPECT_TRUE(IsGhost(*board.CarsOnSlot(3)[0]));
}

// Level 1 has room for two racers. The racing map is taken in saved order, so 4 and 3 race again
// and 1, last in line, becomes an ordinary parked vehicle. The stored false does not exempt slot
// 3: being in the map makes it a racer, whatever its flag.
TEST(ParkingLotManagerStartUp, OnlyAsManyRacersAsTheLevelHasSignsRaceAgain) {
    BoardWorld board(AtLevel(1));
    StartWithSaved(board, R"({"1":1,"2":1,"3":1,"4":1})", R"({"4":true,"3":false,"1":true})");
    ParkingLotManager& lot = board.lot();
    EXPECT_EQ(Racing(lot), R"({"4":true,"3":false})");
    EXPECT_EQ(board.race().GetCarInRace(), 2);
    EXPECT_EQ(board.places().GetRacePathCapacity(), 0);
    EXPECT_FALSE(IsGhost(*board.CarsOnSlot(1)[0]));
    // The saved text still lists slot 1 as racing, so the board has to count as unsaved or the
    // next save would be skipped.
    EXPECT_FALSE(lot._areParkingCarsSaved);
}

// Slot 0 lies below the first slot, not above the count, so its vehicle is not moved to a free
// slot but dropped together with its racing entry.
TEST(ParkingLotManagerStartUp, SavedSlotTheLotLacksIsDroppedAndTheRestPlaced) {
    BoardWorld board(AtLevel(1));
    engine::LogCapture log;
    StartWithSaved(board, R"({"0":2,"3":4})", R"({"0":true})");
    EXPECT_TRUE(board.lot().isLoadedCar);
    EXPECT_EQ(Used(board.lot()), R"({"3":4})");
    EXPECT_EQ(Racing(board.lot()), "{}");
    EXPECT_EQ(board.race().GetCarInRace(), 0);
    EXPECT_TRUE(log.Contains("slot 0"));
}

// Gives each test its own started level-1 board, with no vehicles and slots 1 to 4 free.
class ParkingLotManagerTest : public ::testing::Test {
  protected:
    BoardWorld board{AtLevel(1)};
    void SetUp() override {
        board.Build();
        board.StartUp();
    }
    ParkingLotManager& lot() { return board.lot(); }
};

// The steps run in order on one lot, so each row gives the full state after all steps up to it. A
// repeated change must alter nothing: the second add keeps level 5 instead of taking 7, and the
// second race keeps the flag true.
TEST_F(ParkingLotManagerTest, SlotChangesAreIdempotent) {
    struct Step {
        const char* what;
        std::function<void(ParkingLotManager&)> run;
        const char* used;
        std::vector<int> free;
        const char* racing;
        std::vector<int> boxed;
    };
    // Freeing slot 2 appends it, giving 1, 3, 4, 2. This order matters because button vehicles
    // choose a slot by its position in the free list.
    const std::vector<Step> steps = {
        {"add 2", [](auto& l) { l.AddUsedParkingLotIndex(2, 5); }, R"({"2":5})", {1, 3, 4}, "{}", {}},
        {"add 2 again", [](auto& l) { l.AddUsedParkingLotIndex(2, 7); }, R"({"2":5})", {1, 3, 4}, "{}", {}},
        {"race 2",
         [](auto& l) { l.AddUndraggableCar(2, true); },
         R"({"2":5})",
         {1, 3, 4},
         R"({"2":true})",
         {}},
        {"race 2 again",
         [](auto& l) { l.AddUndraggableCar(2, false); },
         R"({"2":5})",
         {1, 3, 4},
         R"({"2":true})",
         {}},
        {"box 2", [](auto& l) { l.AddBoxCar(2); }, R"({"2":5})", {1, 3, 4}, R"({"2":true})", {2}},
        {"box 2 again", [](auto& l) { l.AddBoxCar(2); }, R"({"2":5})", {1, 3, 4}, R"({"2":true})", {2}},
        {"unbox 2", [](auto& l) { l.RemoveBoxCar(2); }, R"({"2":5})", {1, 3, 4}, R"({"2":true})", {}},
        {"stop 2", [](auto& l) { l.RemoveUndraggableCar(2); }, R"({"2":5})", {1, 3, 4}, "{}", {}},
        {"stop 2 again", [](auto& l) { l.RemoveUndraggableCar(2); }, R"({"2":5})", {1, 3, 4}, "{}", {}},
        {"free 2", [](auto& l) { l.RemoveUsedParkingLotIndex(2); }, "{}", {1, 3, 4, 2}, "{}", {}},
        {"free 2 again", [](auto& l) { l.RemoveUsedParkingLotIndex(2); }, "{}", {1, 3, 4, 2}, "{}", {}},
        {"list 1 as free", [](auto& l) { l.AddToFreeParkingList(1); }, "{}", {1, 3, 4, 2}, "{}", {}},
        {"take 3 off the free list",
         [](auto& l) { l.RemoveFromFreeParkingList(3); },
         "{}",
         {1, 4, 2},
         "{}",
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(lot());
        EXPECT_EQ(Used(lot()), step.used);
        EXPECT_EQ(lot().freeParkingLotIndexes, step.free);
        EXPECT_EQ(Racing(lot()), step.racing);
        EXPECT_EQ(lot().carInBoxByLotIdex, step.boxed);
    }
    EXPECT_EQ(board.Plate(2), "-");
}

TEST_F(ParkingLotManagerTest, OnlyChangesMarkTheBoardUnsaved) {
    struct Case {
        const char* what;
        std::function<void(ParkingLotManager&)> run;
        bool unsaved;
    };
    // Rows come in pairs: a change, then a call with nothing left to do. They share one lot, so
    // their order counts; the racing rows need the vehicle that the first row parks on slot 1.
    const std::vector<Case> cases = {
        {"add", [](auto& l) { l.AddUsedParkingLotIndex(1, 2); }, true},
        {"add a used slot", [](auto& l) { l.AddUsedParkingLotIndex(1, 9); }, false},
        {"race", [](auto& l) { l.AddUndraggableCar(1, true); }, true},
        {"race a racing slot", [](auto& l) { l.AddUndraggableCar(1, true); }, false},
        {"stop racing", [](auto& l) { l.RemoveUndraggableCar(1); }, true},
        {"stop a slot that does not race", [](auto& l) { l.RemoveUndraggableCar(1); }, false},
        {"free", [](auto& l) { l.RemoveUsedParkingLotIndex(1); }, true},
        {"free a free slot", [](auto& l) { l.RemoveUsedParkingLotIndex(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Raised before each call, so a lowered flag must come from this row and not from an
        // earlier one.
        lot()._areParkingCarsSaved = true;
        c.run(lot());
        EXPECT_EQ(!lot()._areParkingCarsSaved, c.unsaved);
    }
}

TEST_F(ParkingLotManagerTest, SlotQueriesByState) {
    lot().AddUsedParkingLotIndex(1, 3);
    lot().AddUsedParkingLotIndex(2, 4);
    lot().AddUndraggableCar(2, true);
    lot().AddUsedParkingLotIndex(3, 5);
    lot().AddBoxCar(3);
    struct Case {
        int slot;
        int draggable, undraggable, inRace, any;
        bool destinationFull;
    };
    // Slot 1 is parked, 2 races, 3 is boxed, 4 is empty and 9 does not exist.
    // GetUnDraggableCarIndex also answers for the parked vehicle; the race-line query is the one
    // that singles out racers. A boxed vehicle is hidden from the first three queries yet blocks
    // its slot, and slot 9 counts as full although it holds nothing.
    for (const Case& c :
         {Case{1, 3, 3, -1, 3, true}, Case{2, -1, 4, 4, 4, true}, Case{3, -1, -1, -1, 5, true},
          Case{4, -1, -1, -1, -1, false}, Case{9, -1, -1, -1, -1, true}}) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(lot().GetDraggableCarIndex(c.slot), c.draggable);
        EXPECT_EQ(lot().GetUnDraggableCarIndex(c.slot), c.undraggable);
        EXPECT_EQ(lot().GetUnDraggableCarInRaceLineIndex(c.slot), c.inRace);
        EXPECT_EQ(lot().GetCarIndexBySlotIndex(c.slot), c.any);
        EXPECT_EQ(lot().IsDestinationFull(c.slot), c.destinationFull);
    }
    lot().AddUsedParkingLotIndex(4, 4);
    EXPECT_EQ(lot().GetCarQuantityInParkingByIndex(4), 2);
    CarRepository::lastFreeCar = 4;
    // The slots hold 3, 4, 5 and 4. The 5 is left out; it is both boxed and above lastFreeCar.
    EXPECT_EQ(lot().GetCarIndexInParkings(), (std::vector<int>{3, 4, 4}));
    EXPECT_TRUE(lot().IsParkingFull());
    // With the free list empty both pickers give -1, which callers must check before using it as a
    // slot.
    EXPECT_EQ(lot().GetFreeRandomParking(), -1);
    EXPECT_EQ(lot().GetFreeParkingByIndex(0), -1);
}

TEST_F(ParkingLotManagerTest, SlotsTheLotLacksFailWithTheGamesMessage) {
    EXPECT_EQ(ErrorOf([&] { lot().GetSingleParkLotPosition(9); }), kNotInLot);
    EXPECT_EQ(ErrorOf([&] { lot().GetSingleVipParkLotPosition(3); }), kNotInLot);
    EXPECT_EQ(ErrorOf([&] { lot().InstantiateCarInSlotByIndex(9, 1, false, true); }), kNotInLot);
    EXPECT_EQ(ErrorOf([&] { lot().SetplateNumber(9, 1); }), kNotInLot);
    EXPECT_EQ(ErrorOf([&] { lot().RemoveFromFreeParkingList(9); }),
              "CUSTOM ERROR! it is used before! ->address: ParkingLotManage");
    EXPECT_EQ(ErrorOf([&] { lot().SetplateNumber(-1, 1); }), "");
    EXPECT_NE(lot().GetVipSlot(), nullptr);
    // VIP positions are numbered apart from ordinary slots: 0 is valid here, while 3 failed above
    // although an ordinary slot 3 exists.
    EXPECT_EQ(lot().GetSingleVipParkLotPosition(0).x, lot().GetVipSlot()->transform().position().x);
}

TEST_F(ParkingLotManagerTest, ButtonVehicleTakesTheFreeListPositionOrARandomOne) {
    lot().GenerateButtonCar(2, 0);
    EXPECT_EQ(Used(lot()), R"({"1":2})");
    EXPECT_EQ(board.Plate(1), "2");
    EXPECT_EQ(board.CarsOnSlot(1).size(), 1u);
    // Seeded so that the picks repeat from run to run. 50 and -1 are not positions in the free
    // list, so both vehicles get a random free slot, and the test checks counts instead of slot
    // numbers.
    engine::Random::InitState(7);
    lot().GenerateButtonCar(3, 50);
    lot().GenerateButtonCar(3, -1);
    EXPECT_EQ(lot().usedParkingLot.size(), 3u);
    EXPECT_EQ(lot().freeParkingLotIndexes.size(), 1u);
    // The first call takes the last free slot; the second finds none and must change nothing, so
    // the count stays at 4.
    lot().GenerateButtonCar(4, 0);
    lot().GenerateButtonCar(4, 0);
    EXPECT_EQ(lot().usedParkingLot.size(), 4u);
}

TEST_F(ParkingLotManagerTest, RandomVehicleArrivesBoxedAndLandsOnItsSlot) {
    engine::Random::InitState(3);
    lot().GenerateRandomCar(2);
    // The slot is taken in the map at once, before the box has landed. ASSERT ends the test if the
    // map is empty, since begin() could not be dereferenced then.
    ASSERT_EQ(lot().usedParkingLot.size(), 1u);
    const int slot = lot().usedParkingLot.begin()->first;
    EXPECT_EQ(lot().carInBoxByLotIdex, std::vector<int>{slot});
    board.world.Advance(1);
    ASSERT_EQ(board.CarsOnSlot(slot).size(), 1u);
    const engine::GameObject* car = board.CarsOnSlot(slot)[0];
    EXPECT_TRUE(car->GetComponent<CarDrag>()->inBox);
    EXPECT_FLOAT_EQ(car->transform().position().y, lot().GetSingleParkLotPosition(slot).y + 0.275f);
    EXPECT_FLOAT_EQ(car->transform().position().z, -0.3f);
}

// All four slots hold level 3 and one payment takes three, so 4 stays. Slot 2 is entered both in
// the racing map and in the race, because a racing vehicle is taken like the others and has to
// leave both.
TEST_F(ParkingLotManagerTest, BoosterPaymentTakesTheFirstThreeOfTheLevel) {
    for (int slot : {1, 2, 3, 4}) lot().InstantiateAndAddToUsed(slot, 3);
    lot().AddUndraggableCar(2, true);
    board.race().AddToRace(3, 2);
    lot().RemoveThreeOrLessForBooster(3);
    board.world.Frames(1);
    EXPECT_EQ(Used(lot()), R"({"4":3})");
    EXPECT_EQ(Racing(lot()), "{}");
    EXPECT_EQ(board.race().GetCarInRace(), 0);
    for (int slot : {1, 2, 3}) EXPECT_TRUE(board.CarsOnSlot(slot).empty()) << slot;
    EXPECT_EQ(board.CarsOnSlot(4).size(), 1u);
}

TEST_F(ParkingLotManagerTest, FreedSlotDropsAQueuedBoxASecondLater) {
    // With every slot filled first, slot 3 is the one place where the queued box can land once it
    // is freed.
    for (int slot : {1, 2, 3, 4}) lot().InstantiateAndAddToUsed(slot, 1);
    BoxManager::ins->bonusBoxQueue.push_back({ENUM_boxMode::_bonusBox, 6});
    lot().RemoveUsedParkingLotIndex(3);
    lot().DeleteInstantiatedCarByLotIndex(3);
    board.world.Advance(0.9);
    EXPECT_EQ(lot().GetCarIndexBySlotIndex(3), -1);
    board.world.Advance(0.2);
    EXPECT_EQ(lot().GetCarIndexBySlotIndex(3), 6);
    EXPECT_TRUE(BoxManager::ins->bonusBoxQueue.empty());
    EXPECT_EQ(lot().carInBoxByLotIdex, std::vector<int>{3});
}

// The first lot has four slots and the next five, so the vehicles keep slots 1 and 4 while slot 5
// joins the free list. Finding one car per slot after the frame shows that the old cars are gone
// and not just covered by new ones.
TEST_F(ParkingLotManagerTest, LevelUpRebuildsTheNextLotWithTheSameVehicles) {
    lot().InstantiateAndAddToUsed(1, 2);
    lot().InstantiateAndAddToUsed(4, 3);
    lot().AddUndraggableCar(4, true);
    lot().AddBoxCar(1);
    lot().RemoveAllInBoxCar();
    lot().LevelUpMap(true);
    board.world.Frames(1);
    EXPECT_EQ(lot().currentParking.level, 2);
    EXPECT_EQ(Used(lot()), R"({"1":2,"4":3})");
    EXPECT_EQ(lot().freeParkingLotIndexes, (std::vector<int>{2, 3, 5}));
    EXPECT_TRUE(lot().carInBoxByLotIdex.empty());
    EXPECT_EQ(board.Plate(4), "3");
    EXPECT_EQ(board.Plate(5), "-");
    ASSERT_EQ(board.CarsOnSlot(4).size(), 1u);
    EXPECT_TRUE(IsGhost(*board.CarsOnSlot(4)[0]));
    EXPECT_EQ(board.CarsOnSlot(1).size(), 1u);
}

// The rebuild stops at a slot the new lot lacks instead of failing the level-up that asked for it.
TEST_F(ParkingLotManagerTest, RebuildStopsAtASlotTheNewLotLacks) {
    lot().InstantiateAndAddToUsed(2, 2);
    // Written straight into the map, since placing a car on slot 9 throws. It follows slot 2 in
    // map order, so slot 2 is filled before the rebuild stops.
    lot().usedParkingLot.Set(9, 4);
    engine::LogCapture log;
    EXPECT_NO_THROW(lot().MemberShipMap());
    board.world.Frames(1);
    EXPECT_EQ(board.CarsOnSlot(2).size(), 1u);
    EXPECT_TRUE(log.Contains("slot 9"));
}

// At level 4, whose lot has a slot 7.
class ParkingLotSaveTest : public ::testing::Test {
  protected:
    BoardWorld board{AtLevel(4)};
    void SetUp() override {
        board.Build();
        board.StartUp();
    }
    ParkingLotManager& lot() { return board.lot(); }
};

TEST_F(ParkingLotSaveTest, SlotMapsAreStoredAsCompactObjectsInMapOrder) {
    lot().InstantiateAndAddToUsed(7, 3);
    lot().InstantiateAndAddToUsed(2, 5);
    // Freeing slot 7 and taking it again moves it behind slot 2 in the map, and the saved text has
    // to show that order.
    lot().RemoveUsedParkingLotIndex(7);
    lot().InstantiateAndAddToUsed(7, 3);
    lot().AddUndraggableCar(7, true);
    lot().SaveDraggableAndUndraggableCarsInTheParking();
    EXPECT_EQ(UplayerPrefs::GetString(kCarsKey, ""), R"({"2":5,"7":3})");
    EXPECT_EQ(UplayerPrefs::GetString(kRacingKey, ""), R"({"7":true})");

    // Copies, because both members are cleared next; what equals them after the load must then
    // come from the saved text.
    const auto cars = lot().usedParkingLot;
    const auto racing = lot().undraggableCarsByLotIndex;
    lot().usedParkingLot.Clear();
    lot().undraggableCarsByLotIndex.Clear();
    lot().LoadDraggableAndUndraggableCarsInTheParking();
    EXPECT_EQ(lot().usedParkingLot, cars);
    EXPECT_EQ(lot().undraggableCarsByLotIndex, racing);
}

TEST_F(ParkingLotSaveTest, EventRaceUsesTheEventKeys) {
    GameManager::enumRaceType = ENUM_raceType::thunder;
    lot().InstantiateAndAddToUsed(3, 1);
    lot().SaveDraggableAndUndraggableCarsInTheParking();
    EXPECT_EQ(UplayerPrefs::GetString("CarsInTheParkingLot_e", ""), R"({"3":1})");
    EXPECT_EQ(UplayerPrefs::GetString("UndraggableCarsInParkingLotIndex_e", ""), "{}");
    // An event save must leave the normal race's board alone, so its key is not even created.
    EXPECT_FALSE(UplayerPrefs::HasKey(kCarsKey));
}

TEST_F(ParkingLotSaveTest, SavingTwiceWithoutAChangeWritesOnce) {
    lot().InstantiateAndAddToUsed(1, 2);
    lot().SaveDraggableAndUndraggableCarsInTheParking();
    // Planted to expose a second write, which would replace it. Parking on slot 2 then lowers the
    // saved flag, and the next save writes the whole map again.
    UplayerPrefs::SetString(kCarsKey, "written elsewhere");
    lot().SaveDraggableAndUndraggableCarsInTheParking();
    EXPECT_EQ(UplayerPrefs::GetString(kCarsKey, ""), "written elsewhere");
    lot().InstantiateAndAddToUsed(2, 2);
    lot().SaveDraggableAndUndraggableCarsInTheParking();
    EXPECT_EQ(UplayerPrefs::GetString(kCarsKey, ""), R"({"1":2,"2":2})");
}

TEST_F(ParkingLotSaveTest, NothingSavedLoadsEmptyMaps) {
    // Filled beforehand to prove that a load replaces the contents rather than adding to them.
    lot().usedParkingLot.Set(1, 1);
    lot().undraggableCarsByLotIndex.Set(1, true);
    lot().LoadDraggableAndUndraggableCarsInTheParking();
    EXPECT_TRUE(lot().usedParkingLot.empty());
    EXPECT_TRUE(lot().undraggableCarsByLotIndex.empty());
}

TEST_F(ParkingLotSaveTest, BadSavedMapsFallBackForThatValueOnly) {
    struct Case {
        const char* what;
        const char* cars;
        const char* racing;
        const char* usedAfter;
        const char* racingAfter;
        const char* logged;
    };
    // One unreadable value empties its own map. In the first row the racing text is valid but ends
    // empty too, because slot 1 then holds no vehicle. Bad members are dropped singly: of six cars
    // slot 5 survives, while a name that is no number, a text, 0, 2.5 and 999 are refused. Racing
    // then loses 5, whose flag is a number and not a boolean, and 4, whose vehicle was just
    // dropped.
    const Case cases[] = {
        {"cars not JSON", "{not json", R"({"1":true})", "{}", "{}",
         "slot map of parked vehicles is not valid JSON"},
        {"racing not JSON", R"({"1":2,"2":3})", "[1,2", R"({"1":2,"2":3})", "{}",
         "slot map of racing slots is not valid JSON"},
        {"racing is an array", R"({"1":2})", "[1]", R"({"1":2})", "{}",
         "slot map of racing slots is not a JSON object"},
        {"cars is a number", "7", "{}", "{}", "{}", "slot map of parked vehicles is not a JSON object"},
        {"bad members", R"({"x":3,"2":"five","3":0,"4":2.5,"5":4,"6":999})", R"({"5":1,"4":true})",
         R"({"5":4})", "{}", "is not a slot entry"},
        {"racing slot holds nothing", R"({"2":3})", R"({"2":true,"3":true})", R"({"2":3})", R"({"2":true})",
         "racing slot 3 holds no vehicle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveBoard(c.cars, c.racing);
        // A new capture for each row, opened before the load, so an earlier row's message cannot
        // satisfy this one.
        engine::LogCapture log;
        lot().LoadDraggableAndUndraggableCarsInTheParking();
        EXPECT_EQ(Used(lot()), c.usedAfter);
        EXPECT_EQ(Racing(lot()), c.racingAfter);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

}  // namespace
